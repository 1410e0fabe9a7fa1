#pragma once
// A police level: the root of its template (where the police car starts, the criminal cars,
// the camera's stops, the mission type, the escort's drop-off and passengers), the catch trigger
// on each criminal car and the sampled path that measures a getaway's progress.
#include <string>
#include <vector>

#include "level/controller/Level.h"
#include "level/missions/MissionTypes.h"
#include "level/rules/PlayerTrigger.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector3.h"

class RovaSmartAICar;

// One control point of the progress path, with its incoming and outgoing handles.
class BezierPoint : public engine::Component {
 public:
  ENGINE_TYPE(BezierPoint)
  engine::Handle<engine::Transform> backPoint;
  engine::Handle<engine::Transform> frontPoint;
  static void Describe(engine::content::Fields<BezierPoint>& f);
};

// The progress path: cubic segments through the control points, sampled into a table of points
// and the path length up to each (stored with the level, checked when it loads).
class BezierLineGenerator : public engine::Component {
 public:
  ENGINE_TYPE(BezierLineGenerator)
  std::string point;  // template of a new control point (authoring)
  engine::Handle<engine::Transform> pointHoder;
  std::vector<engine::Handle<engine::Transform>> controlPoints;
  int curveResolution = 50;
  int objectCount = 10;  // not used
  std::vector<engine::Handle<BezierPoint>> points;
  std::vector<engine::Vector3> bezierPathPoints;
  std::vector<float> cumulativeDistances;
  float totalCurveLength = 0;

  static void Describe(engine::content::Fields<BezierLineGenerator>& f);

  // Samples the control points' positions into the tables (no path with 3 points or fewer).
  static void Sample(const std::vector<engine::Vector3>& control, int resolution, std::vector<engine::Vector3>& samples,
                     std::vector<float>& distances, float& total);
  // Whether the stored tables hang together: one more distance than samples, starting at 0,
  // never falling, ending at the total.
  bool TablesConsistent() const;
  // Recomputes the tables from the control points.
  void GeneratePath();
  // The point `targetDistance` metres along the path.
  engine::Vector3 GetPointAtDistance(float targetDistance) const;
  // The path length up to the sample nearest to `position` (the first of equal distances).
  float ProgressOf(const engine::Vector3& position) const;
  // Authoring: a new control point 1 m along world forward from the last, and its handles.
  void AddPoint();
  void Clear();
  void GenerateObjectsAlongPath() {}

  // Stored tables that do not hang together are rebuilt from the control points.
  void OnStart() override;
};

// The root component of a police level template.
class LevelPolice : public engine::Component {
 public:
  ENGINE_TYPE(LevelPolice)
  engine::Handle<engine::Transform> startPoint;
  std::vector<engine::Handle<engine::Transform>> chaseTarget;
  std::vector<PreviewPoint> PreviewPoints;
  MISSON_POLICE_TYPE type = MISSON_POLICE_TYPE::TIME_CHASING;
  engine::Handle<engine::Transform> targetObject;
  engine::Handle<engine::Transform> playerObject;
  engine::Handle<BezierLineGenerator> bezier;
  engine::Handle<engine::Transform> guestPoint;  // not read
  engine::Handle<engine::Transform> endPoint;
  int endPointValue = 1;
  std::vector<engine::Handle<engine::SceneObject>> waypoint;  // not read
  engine::Handle<engine::SceneObject> npcStartPoint;
  engine::Handle<engine::SceneObject> npcEndPoint;
  std::string iconCheckPoint;  // not read

  static void Describe(engine::content::Fields<LevelPolice>& f);

  // The escort's drop-off stays hidden until the passenger has boarded.
  void OnCreate() override;
};

// The catch trigger on a criminal car: the police car touching it stops the criminal.
class ChasingTrigger : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(ChasingTrigger)
  bool isTriggered = false;
  engine::Handle<RovaSmartAICar> carBot;

  static void Describe(engine::content::Fields<ChasingTrigger>& f);

 protected:
  void OnCarEnter(engine::Collider& car) override;
};

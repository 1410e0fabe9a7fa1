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

namespace level {

class RovaSmartAICar;

// One control point of the progress path, with its incoming and outgoing handles.
class BezierPoint : public platform::Component {
 public:
  ENGINE_TYPE(BezierPoint)
  platform::Handle<platform::Transform> backPoint;
  platform::Handle<platform::Transform> frontPoint;
  static void Describe(platform::content::Fields<BezierPoint>& f);
};

// The progress path: cubic segments through the control points, sampled into a table of points
// and the path length up to each (stored with the level, checked when it loads).
class BezierLineGenerator : public platform::Component {
 public:
  ENGINE_TYPE(BezierLineGenerator)
  std::string point;  // template of a new control point (authoring)
  platform::Handle<platform::Transform> pointHoder;
  std::vector<platform::Handle<platform::Transform>> controlPoints;
  int curveResolution = 50;
  int objectCount = 10;  // not used
  std::vector<platform::Handle<BezierPoint>> points;
  std::vector<platform::Vector3> bezierPathPoints;
  std::vector<float> cumulativeDistances;
  float totalCurveLength = 0;

  static void Describe(platform::content::Fields<BezierLineGenerator>& f);

  // Samples the control points' positions into the tables (no path with 3 points or fewer).
  static void Sample(const std::vector<platform::Vector3>& control, int resolution,
                     std::vector<platform::Vector3>& samples, std::vector<float>& distances, float& total);
  // Whether the stored tables hang together: one more distance than samples, starting at 0,
  // never falling, ending at the total.
  bool TablesConsistent() const;
  // Recomputes the tables from the control points.
  void GeneratePath();
  // The point `targetDistance` metres along the path.
  platform::Vector3 GetPointAtDistance(float targetDistance) const;
  // The path length up to the sample nearest to `position` (the first of equal distances).
  float ProgressOf(const platform::Vector3& position) const;
  // Authoring: a new control point 1 m along world forward from the last, and its handles.
  void AddPoint();
  void Clear();
  void GenerateObjectsAlongPath() {}

  // Stored tables that do not hang together are rebuilt from the control points.
  void OnStart() override;
};

// The root component of a police level template.
class LevelPolice : public platform::Component {
 public:
  ENGINE_TYPE(LevelPolice)
  platform::Handle<platform::Transform> startPoint;
  std::vector<platform::Handle<platform::Transform>> chaseTarget;
  std::vector<PreviewPoint> PreviewPoints;
  MISSON_POLICE_TYPE type = MISSON_POLICE_TYPE::TIME_CHASING;
  platform::Handle<platform::Transform> targetObject;
  platform::Handle<platform::Transform> playerObject;
  platform::Handle<BezierLineGenerator> bezier;
  platform::Handle<platform::Transform> guestPoint;  // not read
  platform::Handle<platform::Transform> endPoint;
  int endPointValue = 1;
  std::vector<platform::Handle<platform::SceneObject>> waypoint;  // not read
  platform::Handle<platform::SceneObject> npcStartPoint;
  platform::Handle<platform::SceneObject> npcEndPoint;
  std::string iconCheckPoint;  // not read

  static void Describe(platform::content::Fields<LevelPolice>& f);

  // The escort's drop-off stays hidden until the passenger has boarded.
  void OnCreate() override;
};

// The catch trigger on a criminal car: the police car touching it stops the criminal.
class ChasingTrigger : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(ChasingTrigger)
  bool isTriggered = false;
  platform::Handle<RovaSmartAICar> carBot;

  static void Describe(platform::content::Fields<ChasingTrigger>& f);

 protected:
  void OnCarEnter(platform::Collider& car) override;
};

}  // namespace level

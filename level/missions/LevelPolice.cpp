/*
 * Builds and measures a sampled curve through the police level's control points, hides the
 * escort's drop-off at creation and reports a caught criminal car to the level controller.
 * AddPoint grows the control list, GeneratePath turns that list into tables through Sample, and
 * GetPointAtDistance and ProgressOf read only the tables. Editing the control points therefore
 * changes nothing for the readers until GeneratePath runs. OnStart runs it only when the stored
 * tables fail their check.
 */
#include "level/missions/LevelPolice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "level/controller/LevelController.h"
#include "level/traffic/RovaSmartAICar.h"
#include "platform/content/Content.h"
#include "platform/log/Log.h"

namespace level {

ENGINE_REGISTER(BezierPoint)
ENGINE_REGISTER(BezierLineGenerator)
ENGINE_REGISTER(LevelPolice)
ENGINE_REGISTER(ChasingTrigger)

using platform::Vector3;

void BezierPoint::Describe(platform::content::Fields<BezierPoint>& f) {
  f.Add("backPoint", &BezierPoint::backPoint).Add("frontPoint", &BezierPoint::frontPoint);
}

void BezierLineGenerator::Describe(platform::content::Fields<BezierLineGenerator>& f) {
  using B = BezierLineGenerator;
  f.Add("point", &B::point)
      .Add("pointHoder", &B::pointHoder)
      .Add("controlPoints", &B::controlPoints)
      .Add("curveResolution", &B::curveResolution)
      .Add("objectCount", &B::objectCount)
      .Add("points", &B::points)
      .Add("bezierPathPoints", &B::bezierPathPoints)
      .Add("cumulativeDistances", &B::cumulativeDistances)
      .Add("totalCurveLength", &B::totalCurveLength);
}

namespace {

// A cubic Bezier in Bernstein form: the four weights add up to 1 for every t. At t = 0.5 they are
// 1/8, 3/8, 3/8 and 1/8, so the curve is pulled towards the handles p1 and p2 without touching
// them.
Vector3 Cubic(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
  const float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

}  // namespace

// Lengths are sums of straight chords between samples, so a higher resolution comes closer to the
// true curve length. The outputs are cleared first, so a control list that is too short leaves
// empty tables and a total of 0 rather than old data.
void BezierLineGenerator::Sample(const std::vector<Vector3>& control, int resolution, std::vector<Vector3>& samples,
                                 std::vector<float>& distances, float& total) {
  samples.clear();
  distances.clear();
  total = 0;
  const int count = static_cast<int>(control.size());
  if (count <= 3 || resolution < 1) return;
  distances.push_back(0);
  Vector3 previous = control[0];
  // Neighbouring segments share an anchor, hence the step of three: 4 points give one segment and
  // 7 give two. One or two points left over at the end are ignored.
  for (int k = 0; k < count - 3; k += 3) {
    // Counting starts at 1 because t = 0 is the previous segment's last sample. Seven points at
    // resolution 50 give 100 samples and 101 distances, the extra one being the leading 0.
    for (int i = 1; i <= resolution; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(resolution);
      const Vector3 sample = Cubic(control[k], control[k + 1], control[k + 2], control[k + 3], t);
      total += Vector3::Distance(sample, previous);
      distances.push_back(total);
      samples.push_back(sample);
      previous = sample;
    }
  }
}

// Without control points the expected count cannot be known, so that check is skipped and stored
// tables can stand on their own. An empty path passes with at most one distance entry.
bool BezierLineGenerator::TablesConsistent() const {
  const int count = static_cast<int>(controlPoints.size());
  const int segments = count > 3 ? (count - 1) / 3 : 0;  // one per step of three from the first anchor
  const size_t expected = static_cast<size_t>(segments) * static_cast<size_t>(std::max(curveResolution, 0));
  if (!controlPoints.empty() && bezierPathPoints.size() != expected) return false;
  if (bezierPathPoints.empty()) return cumulativeDistances.size() <= 1;
  if (cumulativeDistances.size() != bezierPathPoints.size() + 1 || cumulativeDistances.front() != 0) return false;
  for (size_t i = 1; i < cumulativeDistances.size(); ++i) {
    if (!std::isfinite(cumulativeDistances[i]) || cumulativeDistances[i] < cumulativeDistances[i - 1]) return false;
  }
  // The tolerance grows with the path to allow for float rounding: a 500 m path may differ by
  // about 0.5 m.
  return std::isfinite(totalCurveLength) && std::fabs(cumulativeDistances.back() - totalCurveLength) <= 1e-3f * (1 + totalCurveLength);
}

void BezierLineGenerator::GeneratePath() {
  std::vector<Vector3> control;
  for (const auto& handle : controlPoints) {
    if (const platform::Transform* t = handle.get()) control.push_back(t->position());
  }
  Sample(control, curveResolution, bezierPathPoints, cumulativeDistances, totalCurveLength);
}

void BezierLineGenerator::OnStart() {
  if (TablesConsistent()) return;
  platform::Log::Warning("[BezierLineGenerator] " + owner().name() + ": the stored path does not match; sampled again");
  // With no control points to sample from, this empties the tables, and ProgressOf then returns 0
  // for every position.
  GeneratePath();
}

// Distances beyond the path clamp to its ends: zero or less gives the first sample, the full
// length or more the last. An empty path gives the zero vector, which a caller cannot tell from a
// real point there.
Vector3 BezierLineGenerator::GetPointAtDistance(float targetDistance) const {
  if (bezierPathPoints.empty()) return Vector3::zero();
  if (targetDistance <= 0) return bezierPathPoints.front();
  if (cumulativeDistances.empty() || targetDistance >= cumulativeDistances.back()) return bezierPathPoints.back();
  for (size_t j = 1; j < cumulativeDistances.size(); ++j) {
    if (targetDistance > cumulativeDistances[j]) continue;
    if (j >= bezierPathPoints.size()) return bezierPathPoints.back();
    const float span = cumulativeDistances[j] - cumulativeDistances[j - 1];
    // Two samples at the same place give a span of 0, which would divide by zero below.
    if (span == 0) return bezierPathPoints[j];
    const float t = std::clamp((targetDistance - cumulativeDistances[j - 1]) / span, 0.0f, 1.0f);
    return Vector3::Lerp(bezierPathPoints[j - 1], bezierPathPoints[j], t);
  }
  return bezierPathPoints.back();
}

float BezierLineGenerator::ProgressOf(const Vector3& position) const {
  float best = std::numeric_limits<float>::infinity();
  size_t index = 0;
  for (size_t i = 0; i < bezierPathPoints.size(); ++i) {
    const float d = Vector3::Distance(bezierPathPoints[i], position);
    if (d < best) {
      best = d;
      index = i;
    }
  }
  return index < cumulativeDistances.size() ? cumulativeDistances[index] : 0.0f;
}

// Keeps the list in the order Sample needs: anchor, its front handle, the next one's back handle,
// next anchor. Three added points give 3 * 3 - 2 = 7 entries. The tables are not resampled here.
void BezierLineGenerator::AddPoint() {
  platform::Transform* holder = pointHoder.get();
  if (holder == nullptr) return;
  const platform::Template* source = point.empty() ? nullptr : platform::ResourceStore::Load<platform::Template>(point);
  platform::SceneObject* created = nullptr;
  // A last handle whose transform is gone also counts as a fresh start, since there is no position
  // to continue from.
  const bool first = controlPoints.empty() || controlPoints.back().get() == nullptr;
  const Vector3 at = first ? holder->position() : controlPoints.back()->position() + Vector3::forward();
  if (source != nullptr) {
    created = platform::Instantiate(*source, at, platform::Quaternion::identity(), &holder->owner());
  } else {
    created = platform::SceneObject::Create("Point", &holder->owner());
    created->transform().set_position(at);
  }
  BezierPoint* added = created->FindComponent<BezierPoint>();
  if (added == nullptr) added = created->Attach<BezierPoint>();
  if (!first && !points.empty() && points.back()) controlPoints.push_back(points.back()->frontPoint);
  if (!first) controlPoints.push_back(added->backPoint);
  controlPoints.push_back(&created->transform());
  points.push_back(added);
}

// Destroys the created point objects as well as the lists; the sampled tables stay until
// GeneratePath runs.
void BezierLineGenerator::Clear() {
  controlPoints.clear();
  for (auto& p : points) {
    if (BezierPoint* bp = p.get()) platform::Destroy(&bp->owner());
  }
  points.clear();
}

void LevelPolice::Describe(platform::content::Fields<LevelPolice>& f) {
  using P = LevelPolice;
  f.Add("startPoint", &P::startPoint)
      .Add("chaseTarget", &P::chaseTarget)
      .Add("PreviewPoints", &P::PreviewPoints)
      .Add("type", &P::type)
      .Add("targetObject", &P::targetObject)
      .Add("playerObject", &P::playerObject)
      .Add("bezier", &P::bezier)
      .Add("guestPoint", &P::guestPoint)
      .Add("endPoint", &P::endPoint)
      .Add("endPointValue", &P::endPointValue)
      .Add("waypoint", &P::waypoint)
      .Add("npcStartPoint", &P::npcStartPoint)
      .Add("npcEndPoint", &P::npcEndPoint)
      .Add("iconCheckPoint", &P::iconCheckPoint);
}

void LevelPolice::OnCreate() {
  if (platform::Transform* drop = endPoint.get()) drop->owner().SetActive(false);
}

void ChasingTrigger::Describe(platform::content::Fields<ChasingTrigger>& f) {
  f.Add("carBot", &ChasingTrigger::carBot);
}

// The flag is set before anything else, so further touches cannot report the same catch twice. The
// car is stopped before the controller hears of it, and the controller is told even when carBot is
// empty, with a null bot.
void ChasingTrigger::OnCarEnter(platform::Collider& /*car*/) {
  if (isTriggered) return;
  isTriggered = true;
  RovaSmartAICar* bot = carBot.get();
  if (bot != nullptr) {
    bot->canDrive = false;
    bot->StopCar();
  }
  if (LevelController* controller = LevelController::Instance.get()) controller->CatchedTarget(bot);
}

}  // namespace level

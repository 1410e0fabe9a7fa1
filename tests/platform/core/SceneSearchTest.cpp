// A kept search answers as a fresh search of the scenes would after every kind of change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneSearch.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::SceneObject;

// Tag types with no behaviour: the searches pick objects by component type alone, so two distinct
// types are all the test needs.
class Marker : public platform::Component {};
class Other : public platform::Component {};

class SceneSearchTest : public testing_support::EngineTest {};

// The changes build on one another: each entry starts from the scene the entries before it left,
// so neither their order nor their side effects can be altered on their own.
TEST_F(SceneSearchTest, KeptSearchAnswersAsAFreshSearchAfterEveryKindOfChange) {
  auto* holder = SceneObject::Create("Holder");
  auto* a = SceneObject::Create("A", holder);
  a->Attach<Marker>();
  auto* b = SceneObject::Create("B", holder);
  b->Attach<Marker>();
  auto* bare = SceneObject::Create("Bare", holder);
  SceneObject::Create("Beside", a)->Attach<Other>();
  // All three searches are created once and asked again after each change, so an answer kept too
  // long shows up as a difference from FindAll.
  platform::SceneSearch<Marker> active;
  platform::SceneSearch<Marker> everything(true);
  platform::SceneSearch<Other, Marker> both;  // one walk for two types
  const std::pair<std::string, std::function<void()>> changes[] = {
      {"nothing", [] {}},
      {"an object hidden", [&] { a->SetActive(false); }},
      {"its parent hidden", [&] {
         // A is shown again first, so that only the hidden parent can keep it out of the active
         // search.
         a->SetActive(true);
         holder->SetActive(false);
       }},
      {"shown again", [&] { holder->SetActive(true); }},
      {"an object placed", [&] { SceneObject::Create("C", holder)->Attach<Marker>(); }},
      {"a component attached", [&] { bare->Attach<Marker>(); }},
      {"re-ordered", [&] { b->SetSiblingIndex(0); }},
      {"re-parented", [&] { a->SetParent(bare); }},
      {"a component destroyed", [&] { engine().DestroyNow(*bare->FindComponent<Marker>()); }},
      {"an object destroyed", [&] { engine().DestroyNow(*b); }},
  };
  // The first entry changes nothing, so the first pass compares the initial answers before any
  // change has to be noticed.
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_EQ(active.All(), SceneObject::FindAll<Marker>()) << what;
    EXPECT_EQ(everything.All(), SceneObject::FindAll<Marker>(true)) << what;
    EXPECT_EQ(everything.First(), SceneObject::FindFirst<Marker>(true)) << what;
    EXPECT_EQ(both.All<Marker>(), SceneObject::FindAll<Marker>()) << what;
    EXPECT_EQ(both.All<Other>(), SceneObject::FindAll<Other>()) << what;
  }
}

}  // namespace

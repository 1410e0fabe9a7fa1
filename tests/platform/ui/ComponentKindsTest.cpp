#include <gtest/gtest.h>

#include "platform/ui/ComponentKinds.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Layout.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace platform::ui;

class ComponentKindsTest : public testing_support::EngineTest {};

TEST_F(ComponentKindsTest, AnswersLikeFindComponentForDerivedTypesAndSkipsDestroyedComponents) {
  auto* object = platform::SceneObject::Create("Widget", nullptr, true);
  auto* fitter = object->Attach<FitToContent>();
  auto* text = object->Attach<Text>();
  auto* image = object->Attach<Image>();
  auto* group = object->Attach<ColumnLayout>();
  ComponentKinds<Graphic, LineLayout, Image> kinds;
  for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first learnt
    EXPECT_EQ(kinds.First<Graphic>(*object), text);
    EXPECT_EQ(kinds.First<Image>(*object), image);
    EXPECT_EQ(kinds.First<LineLayout>(*object), group);
    EXPECT_EQ(kinds.As<Graphic>(*fitter), nullptr);
    EXPECT_EQ(kinds.As<Graphic>(*image), image);
    EXPECT_EQ(kinds.Of(*image), 0b101u);
  }
  platform::DestroyNow(text);
  EXPECT_EQ(kinds.First<Graphic>(*object), image);
  EXPECT_EQ(object->FindComponent<Graphic>(), image);
}

}  // namespace

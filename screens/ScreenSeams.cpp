#include "screens/ScreenSeams.h"

namespace screens {

void ClickButton(std::string_view name, int level) {
  if (flow::AnalyticsRole* analytics = flow::Seam<flow::AnalyticsRole>::Get()) analytics->ClickButton(name, level);
}

void ShowInter(std::string_view placement, bool allowed, std::function<void()> then) {
  if (flow::InterScreenRole* inter = flow::Seam<flow::InterScreenRole>::Get()) {
    inter->ShowInter(placement, allowed, std::move(then));
  } else if (then) {
    then();
  }
}

}  // namespace screens

#include "core/ui/TotalGold.h"

#include "platform/util/Format.h"

namespace core {

ENGINE_REGISTER(TotalGold)

std::string TotalGold::Label(int value) const {
  return "+" + platform::FormatNumber(value, "N0", platform::Culture::German);
}

}  // namespace core

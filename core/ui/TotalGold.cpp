#include "core/ui/TotalGold.h"

#include "platform/util/Format.h"

ENGINE_REGISTER(TotalGold)

std::string TotalGold::Label(int value) const {
  return "+" + engine::FormatNumber(value, "N0", engine::Culture::German);
}

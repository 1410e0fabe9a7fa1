#pragma once
// An object template named by a catalogue entry (a car, a rim, a level, a mission).
#include <string>

#include "platform/content/Content.h"

namespace core {

struct TemplateRef {
  std::string name;  // empty: no template

  bool empty() const { return name.empty(); }
  // The template, loaded once per engine; none (and an error logged) when it does not exist.
  const platform::Template* Get() const;
};

namespace catalogue {

// Reads a template name. A name with no template file yet is logged as a warning naming the file
// and the entry and is kept, so the rest of the catalogue still loads and the entry works once its
// template exists; a template file that exists but is broken fails the load.
void ReadTemplate(const platform::content::Json& json, TemplateRef& out, platform::content::LoadContext& ctx);

template <class C>
void AddTemplate(platform::content::Fields<C>& f, std::string name, TemplateRef C::*member) {
  f.Custom(std::move(name), [member](C& self, const platform::content::Json& json,
                                     platform::content::LoadContext& ctx) { ReadTemplate(json, self.*member, ctx); });
}

}  // namespace catalogue

}  // namespace core

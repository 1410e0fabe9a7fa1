#include "platform/ui/SceneEvent.h"

#include "platform/log/Log.h"

namespace platform::ui {

std::map<std::string, std::vector<Methods::Call>, std::less<>>& Methods::Table() {
  static std::map<std::string, std::vector<Call>, std::less<>> table;
  return table;
}

void Methods::Add(std::string method, Call call) { Table()[std::move(method)].push_back(std::move(call)); }

bool Methods::Exists(std::string_view method) { return Table().find(method) != Table().end(); }

bool Methods::Invoke(Component& target, std::string_view method, const MethodArg& arg) {
  auto it = Table().find(method);
  if (it == Table().end()) return false;
  for (const Call& call : it->second) {
    if (call(target, arg)) return true;
  }
  return false;
}

bool Methods::Convert(const MethodArg& arg, int& out) {
  if (const int* v = std::get_if<int>(&arg)) {
    out = *v;
    return true;
  }
  return false;
}

bool Methods::Convert(const MethodArg& arg, float& out) {
  if (const float* v = std::get_if<float>(&arg)) {
    out = *v;
    return true;
  }
  if (const int* v = std::get_if<int>(&arg)) {
    out = static_cast<float>(*v);
    return true;
  }
  return false;
}

bool Methods::Convert(const MethodArg& arg, std::string& out) {
  if (const std::string* v = std::get_if<std::string>(&arg)) {
    out = *v;
    return true;
  }
  return false;
}

bool Methods::Convert(const MethodArg& arg, bool& out) {
  if (const bool* v = std::get_if<bool>(&arg)) {
    out = *v;
    return true;
  }
  return false;
}

void PersistentCall::Run(const MethodArg& eventValue) const {
  SceneObject* object = target.get();
  if (object == nullptr) return;  // the target is gone: nothing to call
  const MethodArg& value = std::holds_alternative<std::monostate>(arg) ? eventValue : arg;
  if (component == "SceneObject" && method == "SetActive") {
    bool active = false;
    if (Methods::Convert(value, active)) object->SetActive(active);
    return;
  }
  for (const auto& c : object->components()) {
    if (!c->alive() || c->TypeName() != component) continue;
    if (Methods::Invoke(*c, method, value)) return;
  }
  Log::Error("[SceneEvent] no method " + component + "." + method + " with that argument on '" + object->name() + "'");
}

void ReadPersistentCalls(const content::Json& json, std::vector<PersistentCall>& out, content::LoadContext& ctx) {
  if (!json.is_array()) ctx.Fail("expected a list of listeners");
  out.clear();
  out.resize(json.size());
  const std::string field = ctx.field;
  for (size_t i = 0; i < json.size(); ++i) {
    const content::Json& entry = json[i];
    PersistentCall& call = out[i];
    ctx.field = field + "[" + std::to_string(i) + "]";
    if (!entry.is_object() || !entry.contains("target") || !entry.contains("method") || !entry.contains("component")) {
      ctx.Fail("a listener needs \"target\", \"component\" and \"method\"");
    }
    for (const auto& [key, value] : entry.items()) {
      if (key != "target" && key != "component" && key != "method" && key != "arg") ctx.Fail("unknown key " + key);
    }
    content::ReadValue(entry["component"], call.component, ctx);
    content::ReadValue(entry["method"], call.method, ctx);
    const bool objectMethod = call.component == "SceneObject" && call.method == "SetActive";
    if (!objectMethod) {
      if (content::FindType(call.component) == nullptr) ctx.Fail("unknown component type '" + call.component + "'");
      if (!Methods::Exists(call.method)) ctx.Fail("no callable method '" + call.method + "'");
    }
    if (entry.contains("arg")) {
      const content::Json& arg = entry["arg"];
      if (arg.is_boolean()) {
        call.arg = arg.get<bool>();
      } else if (arg.is_number_integer()) {
        call.arg = arg.get<int>();
      } else if (arg.is_number()) {
        call.arg = arg.get<float>();
      } else if (arg.is_string()) {
        call.arg = arg.get<std::string>();
      } else {
        ctx.Fail("an argument is a number, a string or true/false");
      }
    }
    content::ReadValue(entry["target"], call.target, ctx);
  }
  ctx.field = field;
}

}  // namespace platform::ui

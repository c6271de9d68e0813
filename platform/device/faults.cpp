#include "device/faults.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "device/device.h"
#include "user/window_manager.h"

namespace ce {

namespace {

struct SiteName {
  FaultSite site;
  std::string_view name;
};

constexpr SiteName kSites[] = {
    {FaultSite::RegisterClass, "RegisterClass"}, {FaultSite::CreateWindow, "CreateWindow"},
    {FaultSite::LoadBitmap, "LoadBitmap"},       {FaultSite::SetTimer, "SetTimer"},
    {FaultSite::OpenKey, "OpenKey"},             {FaultSite::SetValue, "SetValue"},
    {FaultSite::Audio, "Audio"},
};

std::optional<FaultSite> SiteNamed(std::string_view name) {
  for (const SiteName& s : kSites)
    if (s.name == name) return s.site;
  return std::nullopt;
}

bool Matches(const std::wstring& target, std::wstring_view name, std::optional<long> id) {
  if (target == L"*") return true;
  if (target.starts_with(L'#')) return id && target.substr(1) == std::to_wstring(*id);
  return !name.empty() && user::FoldCase(target) == user::FoldCase(name);
}

}  // namespace

Faults Faults::FromEnvironment() {
  Faults faults;
#ifdef ZORVAT_FAULT_INJECTION
  if (const char* text = std::getenv("ZORVAT_FAULTS"); text != nullptr && *text != '\0') {
    if (!faults.Parse(text)) std::fprintf(stderr, "ZORVAT_FAULTS: cannot read \"%s\"\n", text);
  }
#endif
  return faults;
}

void Faults::Add(FaultSite site, std::wstring target, int passes) {
  rules_.push_back(Rule{site, std::move(target), passes});
}

bool Faults::Parse(std::string_view text) {
  std::vector<Rule> parsed;
  while (!text.empty()) {
    size_t end = text.find(';');
    std::string_view rule = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (rule.empty()) continue;

    int passes = 0;
    if (size_t at = rule.rfind('@'); at != std::string_view::npos) {
      std::string_view count = rule.substr(at + 1);
      auto [ptr, ec] = std::from_chars(count.data(), count.data() + count.size(), passes);
      if (ec != std::errc() || ptr != count.data() + count.size() || passes < 0) return false;
      rule = rule.substr(0, at);
    }
    std::string_view target = "*";
    if (size_t eq = rule.find('='); eq != std::string_view::npos) {
      target = rule.substr(eq + 1);
      rule = rule.substr(0, eq);
    }
    std::optional<FaultSite> site = SiteNamed(rule);
    if (!site || target.empty()) return false;
    // Targets are class, resource and value names: plain ASCII.
    parsed.push_back(Rule{*site, std::wstring(target.begin(), target.end()), passes});
  }
  rules_.insert(rules_.end(), parsed.begin(), parsed.end());
  return true;
}

bool Faults::Fails(FaultSite site, std::wstring_view name, std::optional<long> id) {
  bool fails = false;
  for (Rule& rule : rules_) {
    if (rule.site != site || !Matches(rule.target, name, id)) continue;
    if (rule.passes > 0)
      --rule.passes;
    else
      fails = true;
  }
  return fails;
}

bool InjectedFault(FaultSite site, LPCWSTR name, std::optional<long> id) {
  Faults& faults = Device::Current().GetFaults();
  if (faults.Empty()) return false;
  if (name != nullptr && IS_INTRESOURCE(name))
    return faults.Fails(site, {}, static_cast<long>(reinterpret_cast<uintptr_t>(name)));
  return faults.Fails(site, name != nullptr ? std::wstring_view(name) : std::wstring_view(), id);
}

bool InjectedFault(FaultSite site, const std::wstring& name) {
  return InjectedFault(site, name.c_str());
}

}  // namespace ce

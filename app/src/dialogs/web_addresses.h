#pragma once
// The program's own web addresses and contact data, in one place. The maker's real addresses
// replace these before a release; every link opened from them goes through shell_open.

namespace web {

inline constexpr char16_t site[] = u"https://www.corvane.example";
inline constexpr char16_t help_centre[] = u"https://help.corvane.example/";
inline constexpr char16_t tutorials[] = u"https://www.corvane.example/en/tutorials/";
inline constexpr char16_t contact[] = u"https://www.corvane.example/en/contact/";
inline constexpr char16_t become_developer[] = u"https://www.corvane.example/en/become-developer/";
inline constexpr char16_t plugin_store[] = u"https://store.corvane.example/";
inline constexpr char16_t cost_estimation[] = u"https://www.corvane.example/en/cost-estimation/";
inline constexpr char16_t installation_design[] =
    u"https://www.corvane.example/pl/projektowanie-instalacji/";

// The edition firm shown in the splash and about window.
inline constexpr char16_t edition_site[] = u"https://www.brenmoor.example";
inline constexpr char16_t edition_site_caption[] = u"www.brenmoor.example";
inline constexpr char16_t support_mail[] = u"support@brenmoor.example";
inline constexpr char16_t sales_mail[] = u"sales@brenmoor.example";
inline constexpr char16_t company_line[] = u"Brenmoor, Inc.";
inline constexpr char16_t phone[] = u"+1 555 0100";

}  // namespace web

#pragma once

// The application's one page, served from our own URI scheme. The scheme is registered as secure
// (the clipboard API only exists in a secure context) and the page carries a Content-Security-
// Policy that lets nothing in from anywhere: no script, image, font, frame or connection. The
// page runtime is injected by the host as a user script, so the page needs no script source.

#include <string_view>

#include <webkit2/webkit2.h>

namespace tagwright::ui::gtk {

inline constexpr std::string_view APP_SCHEME = "tagwright";
inline constexpr std::string_view APP_PAGE_URI = "tagwright://app/";
// Inline style elements are how the application's stylesheet arrives; nothing else is allowed.
inline constexpr std::string_view CONTENT_SECURITY_POLICY = "default-src 'none'; style-src 'unsafe-inline'";

// Registers the scheme on `context` (once per context) and marks it secure.
void register_app_scheme(WebKitWebContext* context);

}  // namespace tagwright::ui::gtk

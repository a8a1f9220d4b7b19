/*
 * Serves the application's one HTML page through a custom URI scheme on a WebKit context.
 * register_app_scheme marks the context with object data so a second call does nothing, then
 * registers serve and marks the scheme secure. serve answers an empty path or "/" with the page
 * and fails any other path as not found.
 */
#include "ui/gtk/app_page.h"

#include <string>

namespace tagwright::ui::gtk {
namespace {

std::string page_html() {
  return std::string(
             "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
             "<meta http-equiv=\"Content-Security-Policy\" content=\"") +
         std::string(CONTENT_SECURITY_POLICY) + "\">\n</head><body></body></html>";
}

void serve(WebKitURISchemeRequest* request, gpointer) {
  const std::string_view path = webkit_uri_scheme_request_get_path(request);
  if (path != "/" && !path.empty()) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such page");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  static const std::string html = page_html();
  // The static string lives until the process ends, so the stream can borrow its bytes with no
  // destroy notify.
  GInputStream* stream = g_memory_input_stream_new_from_data(html.data(), static_cast<gssize>(html.size()), nullptr);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(html.size()), "text/html");
  g_object_unref(stream);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context) {
  static constexpr char REGISTERED[] = "tagwright-app-scheme";
  if (g_object_get_data(G_OBJECT(context), REGISTERED) != nullptr) return;
  g_object_set_data(G_OBJECT(context), REGISTERED, GINT_TO_POINTER(1));
  const std::string scheme(APP_SCHEME);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                        scheme.c_str());
}

}  // namespace tagwright::ui::gtk

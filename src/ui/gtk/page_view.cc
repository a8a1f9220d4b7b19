#include "ui/gtk/page_view.h"

#include <cstdio>
#include <memory>
#include <string>

#include "ui/gtk/app_page.h"
#include "ui/gtk/context_menu.h"
#include "ui/page_runtime.h"

namespace tagwright::ui::gtk {
namespace {

constexpr char MESSAGE_CHANNEL[] = "tagwright";

void on_evaluated(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PageView::ResultHandler> done(static_cast<PageView::ResultHandler*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (value == nullptr) {
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    PageView::ScriptResult failure{false, error->message};
    g_error_free(error);
    if (!cancelled) (*done)(std::move(failure));
    return;
  }
  PageView::ScriptResult success{true, "null"};
  if (!jsc_value_is_undefined(value)) {
    if (char* json = jsc_value_to_json(value, 0); json != nullptr) {
      success.text = json;
      g_free(json);
    }
  }
  g_object_unref(value);
  (*done)(std::move(success));
}

}  // namespace

PageView::PageView(MessageHandler on_message) : on_message_(std::move(on_message)) {
  WebKitWebContext* context = webkit_web_context_get_default();
  register_app_scheme(context);

  content_ = webkit_user_content_manager_new();
  g_signal_connect(content_, (std::string("script-message-received::") + MESSAGE_CHANNEL).c_str(),
                   G_CALLBACK(on_script_message), this);
  webkit_user_content_manager_register_script_message_handler(content_, MESSAGE_CHANNEL);

  // The runtime arrives as a user script rather than a page resource, so the page's policy can
  // forbid every script source.
  const std::string_view runtime = page_runtime_script();
  WebKitUserScript* script = webkit_user_script_new(std::string(runtime).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_, script);
  webkit_user_script_unref(script);

  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content_,
                                       nullptr));
  g_object_ref_sink(view_);
  // The page is text and tables: painting it on the CPU is cheap, while GPU compositing costs a
  // frame twice as much wherever OpenGL itself runs in software (virtual machines, remote
  // desktops, Xvfb): a scroll of a long list repaints in ~20 ms instead of ~55 ms there.
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view_),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  cancellable_ = g_cancellable_new();
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(on_menu), this);
  load_page();
}

PageView::~PageView() {
  g_cancellable_cancel(cancellable_);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(content_, this);
  webkit_user_content_manager_unregister_script_message_handler(content_, MESSAGE_CHANNEL);
  // The page's process ends with the view, now: left to notice on its own that the program has
  // gone, a process busy laying out a page would run on for seconds.
  webkit_web_view_terminate_web_process(view_);
  // Whoever holds the widget (a window) may keep it a little longer; it no longer reaches us.
  g_object_unref(view_);
  g_object_unref(content_);
  g_object_unref(cancellable_);
}

void PageView::load_page() {
  page_load_requested_ = true;
  webkit_web_view_load_uri(view_, std::string(APP_PAGE_URI).c_str());
}

void PageView::run_script(std::string_view script) {
  webkit_web_view_evaluate_javascript(view_, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

void PageView::evaluate(std::string_view script, ResultHandler done) {
  webkit_web_view_evaluate_javascript(view_, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      cancellable_, on_evaluated, new ResultHandler(std::move(done)));
}

gboolean PageView::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer self_pointer) {
  auto* self = static_cast<PageView*>(self_pointer);
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // Only the load we started ourselves goes through; anything else would replace the page and
      // lose what the user has in it.
      if (self->page_load_requested_ && uri != nullptr && APP_PAGE_URI == uri) {
        self->page_load_requested_ = false;
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      break;
  }
  return FALSE;
}

gboolean PageView::on_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                           gpointer self_pointer) {
  auto* self = static_cast<PageView*>(self_pointer);
  keep_only_text_actions(menu);
  if (self->extend_menu_) self->extend_menu_(menu);
  // TRUE stops the menu: where nothing applies, a right click shows nothing.
  return webkit_context_menu_get_n_items(menu) > 0 ? FALSE : TRUE;
}

void PageView::on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self_pointer) {
  auto* self = static_cast<PageView*>(self_pointer);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  char* text = jsc_value_to_string(value);
  const std::string json(text);
  g_free(text);
  self->on_message_(json);
}

void PageView::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                         gpointer self_pointer) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  // The page is gone with its process; load it again so the window does not stay blank. The new
  // page announces itself as the first did, and its owner puts into it what the old one showed.
  std::fprintf(stderr, "tagwright: the web process ended (%s); reloading the page\n",
               reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "out of memory");
  auto* self = static_cast<PageView*>(self_pointer);
  self->load_page();
  if (self->on_reloading_) self->on_reloading_();
}

}  // namespace tagwright::ui::gtk

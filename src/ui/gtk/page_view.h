#pragma once

// The web view showing the application's page: the page runtime injected, the message bridge from
// the page, every way of leaving the page refused (links, window.open, a dropped file or URL,
// script setting window.location), and a context menu holding only the text actions. The only code besides the window that sees WebKit.

#include <functional>
#include <string>
#include <string_view>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace tagwright::ui::gtk {

class PageView {
 public:
  // Called on the main loop with the JSON text of each message the page posts.
  using MessageHandler = std::function<void(std::string_view json)>;
  // What a script evaluated to: its completion value as JSON (null for undefined and for values
  // with no JSON form), or the message of what it threw.
  struct ScriptResult {
    bool ok = false;
    std::string text;
  };
  using ResultHandler = std::function<void(ScriptResult)>;

  // Creates the web view and starts loading the page.
  explicit PageView(MessageHandler on_message);
  // Ends the page's web process with the view.
  ~PageView();
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;

  GtkWidget* widget() const { return GTK_WIDGET(view_); }
  WebKitWebView* web_view() const { return view_; }

  // Called when the page was lost with its process and is being loaded afresh: nothing the page
  // held is there any more. The new page announces itself with "ready" as the first did.
  void on_reloading(std::function<void()> reloading) { on_reloading_ = std::move(reloading); }

  // Called with the right-click menu once it holds only the text actions, to add the program's own
  // items. A menu left empty is not shown.
  void on_context_menu(std::function<void(WebKitContextMenu* menu)> extend) { extend_menu_ = std::move(extend); }

  // Starts `script` in the page and returns at once; its outcome is not reported.
  void run_script(std::string_view script);
  // Starts `script` and calls `done` with its completion value once it is known. Not called when
  // this view is destroyed first.
  void evaluate(std::string_view script, ResultHandler done);

 private:
  void load_page();
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);
  static gboolean on_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer self);
  static void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);

  MessageHandler on_message_;
  std::function<void()> on_reloading_;
  std::function<void(WebKitContextMenu*)> extend_menu_;
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  GCancellable* cancellable_ = nullptr;
  // Set while a load of the application's page that we started has not been decided yet: the only
  // navigation the view accepts.
  bool page_load_requested_ = false;
};

}  // namespace tagwright::ui::gtk

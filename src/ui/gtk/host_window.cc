#include "ui/gtk/host_window.h"

#include "ui/gtk/exact_clipboard.h"

#include <utility>

#include "ui/gtk/native_window.h"
#include "ui/page_script.h"
#include "ui/protocol.h"

namespace tagwright::ui::gtk {

HostWindow::HostWindow(const WindowDescription& description, RootComponent root)
    : root_(std::move(root)),
      page_(std::make_unique<PageView>([this](std::string_view json) { on_page_message(json); })) {
  page_->on_reloading([this] { page_lost(); });
  window_ = create_native_window(description, page_->widget());
  g_signal_connect_swapped(window_, "destroy", G_CALLBACK(+[](HostWindow* self) { self->forget_window(); }), this);
  gtk_widget_show_all(GTK_WIDGET(window_));
}

HostWindow::~HostWindow() {
  unmount();
  if (window_ != nullptr) {
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
}

void HostWindow::forget_window() {
  // The user closed the window: nothing is drawn any more, so the runtime goes with it.
  window_ = nullptr;
  unmount();
  if (on_closed_) on_closed_();
}

bool HostWindow::settled() const {
  return runtime_ != nullptr && page_ready_ && frame_source_ == 0 && last_painted_seq_ >= last_sent_seq_;
}

void HostWindow::on_page_message(std::string_view json) {
  if (const auto message = parse_page_message(json)) {
    if (std::holds_alternative<page_message::Ready>(*message)) {
      ++page_loads_;
      mount();
    } else if (const auto* painted = std::get_if<page_message::Painted>(&*message)) {
      if (painted->seq > last_painted_seq_) last_painted_seq_ = painted->seq;
    } else if (runtime_ != nullptr) {
      runtime_->deliver(*message);
    }
  }
  if (observer_.message) observer_.message(json);
}

void HostWindow::mount() {
  if (window_ == nullptr) return;
  page_ready_ = true;
  if (runtime_ != nullptr) {
    // The page was loaded afresh after its process was lost: everything the user had lives on
    // in the runtime, which puts its tree into the new page as it stands.
    runtime_->remount();
    return;
  }
  runtime_ = std::make_unique<Runtime>(*this, root_);
  runtime_->mount();
  if (auto mounted = std::exchange(on_mounted_, nullptr)) mounted();
}

void HostWindow::page_lost() {
  // Until the new page is ready nothing can reach it; the runtime keeps rendering, and its
  // remount then carries whatever those frames changed.
  page_ready_ = false;
}

void HostWindow::unmount() {
  if (frame_source_ != 0) g_source_remove(frame_source_);
  frame_source_ = 0;
  runtime_.reset();
  page_ready_ = false;
  last_sent_seq_ = last_painted_seq_ = 0;
}

void HostWindow::apply(const EditBatch& batch) {
  if (!page_ready_) return;
  last_sent_seq_ = batch.seq;
  page_->run_script(apply_batch_script(batch_to_json(batch)));
  if (observer_.batch_sent) observer_.batch_sent(batch);
}

void HostWindow::eval_script(std::string script) {
  if (page_ready_) page_->run_script(script);
}

void HostWindow::copy_text(std::string text) {
  put_exact_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), std::move(text));
}

void HostWindow::request_frame() {
  // Idle priority: every message already waiting is handled first, so their writes share a frame.
  if (frame_source_ == 0) frame_source_ = g_idle_add(on_frame, this);
}

gboolean HostWindow::on_frame(gpointer self_pointer) {
  auto* self = static_cast<HostWindow*>(self_pointer);
  self->frame_source_ = 0;
  if (self->runtime_ != nullptr) self->runtime_->render_frame();
  return G_SOURCE_REMOVE;
}

}  // namespace tagwright::ui::gtk

namespace tagwright::ui::gtk {

void HostWindow::post(std::function<void()> task) {
  // From any thread: the default main context is woken and runs the task on the main loop, at
  // default priority, so ahead of the idle frame. The task does not refer to this window.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      +[](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)),
      +[](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace tagwright::ui::gtk

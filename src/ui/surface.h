#pragma once

// Where a Runtime's output goes: the GTK web view in the application, an in-memory DOM in tests.

#include <functional>
#include <string>

#include "ui/edit.h"
#include "ui/page_script.h"

namespace tagwright::ui {

class Surface {
 public:
  virtual ~Surface() = default;
  // One frame's edits. The GTK host sends batch_to_json(batch) to the page.
  virtual void apply(const EditBatch& batch) = 0;
  // Starts a script in the page and returns at once; its result is not awaited.
  virtual void eval_script(std::string script) = 0;
  // Puts `text` on the system clipboard. The page is no way to carry a text of hundreds of
  // megabytes, so a surface that has a clipboard of its own takes it there; the default hands
  // the text to the page's clipboard.
  virtual void copy_text(std::string text) { eval_script(clipboard_write_script(text)); }
  // Asks to have Runtime::render_frame called soon, on the UI thread. Called at most once
  // between two frames.
  virtual void request_frame() = 0;
  // Runs `task` on the UI thread soon, before the next frame. The one member that may be called
  // from any thread; `task` must not assume that the surface still exists when it runs.
  virtual void post(std::function<void()> task) = 0;
};

}  // namespace tagwright::ui

// Windowed lists: a list of rows of which the page holds only those in and near its viewport,
// between two spacers that keep the scroll height. What the page says of a list's viewport moves
// its window; a window that moved builds the rows that came, removes those that left and keeps
// the page nodes of the rows that stay.

#include <algorithm>
#include <utility>

#include "ui/runtime_impl.h"

namespace tagwright::ui {

void Runtime::Impl::scrolled(Mounted& container, const ScrollReport& report) {
  const auto found = std::find_if(container.children.begin(), container.children.end(),
                                  [](const auto& child) { return child->kind == Mounted::Kind::rows; });
  if (found == container.children.end()) return;
  Mounted& list = **found;
  RowHeights& heights = list.heights;
  // Rows wrap differently at another width: what was measured no longer holds.
  if (report.viewport_width != list.viewport_width) {
    if (list.viewport_width > 0.0) heights.reset(list.row_count, list.options.estimated_row_height);
    list.viewport_width = report.viewport_width;
  }
  for (std::size_t k = 0; k < report.heights.size(); ++k) heights.measure(report.first + k, report.heights[k]);

  ListView view;
  view.viewport_height = report.viewport_height;
  // The viewport's top in the list's own coordinates, when it lies in a spacer (the scroll bar
  // was dragged): the spacers stand for the rows they replace in proportion.
  std::optional<double> landed;
  if (report.at_end) {
    view.anchor = ListView::Anchor::end;
  } else if (report.at == ScrollReport::At::row) {
    view.anchor = ListView::Anchor::row;
    view.row = report.row;
    view.offset = report.offset;
  } else if (report.at == ScrollReport::At::top_spacer) {
    landed = report.fraction * heights.offset_of(report.first);
  } else {
    const double start = heights.offset_of(report.first + report.heights.size());
    landed = start + report.fraction * (heights.total() - start);
  }
  if (landed && heights.count() > 0) {
    view.anchor = ListView::Anchor::row;
    view.row = heights.row_at(*landed);
    view.offset = heights.offset_of(view.row) - *landed;
    // The page has no row there to keep in place: it is told where the row goes.
    list.pending_scroll = edit::ScrollToRow{0, view.row, view.offset, edit::ScrollToRow::Place::top, report.number};
  }
  list.view = view;
  if (list.pending_scroll || compute_list_window(heights, view, list.options) != list.window) {
    moved_lists_.insert(&list);
    request_frame();
  }
}

void Runtime::Impl::rewindow(Mounted& list) {
  if (!list.pending_scroll && compute_list_window(list.heights, list.view, list.options) == list.window) return;
  Instance* const outer = rendering_;
  // The rows subscribe their component to what they read, as when it renders them.
  rendering_ = list.owner;
  WindowedRows rows{list.row_count, list.rows, list.options};
  patch_rows(list, rows, RowsChanged::no);
  rendering_ = outer;
}

Mounted* first_list(Mounted& node) {
  if (node.kind == Mounted::Kind::rows) return &node;
  for (const auto& child : node.children) {
    if (Mounted* list = first_list(*child)) return list;
  }
  return nullptr;
}

void Runtime::Impl::show_row(Mounted* list, std::size_t row) {
  if (list == nullptr || row >= list->row_count) return;
  // A row outside the window is brought in at the edge it comes from.
  if (row < list->window.first || row >= list->window.last) {
    list->view.anchor = ListView::Anchor::row;
    list->view.row = row;
    list->view.offset = row < list->window.first ? 0.0 : list->view.viewport_height - list->heights.height(row);
  }
  list->pending_scroll = edit::ScrollToRow{0, row, 0.0, edit::ScrollToRow::Place::nearest};
  moved_lists_.insert(list);
  request_frame();
}

std::vector<Node> Runtime::Impl::expand_rows(const WindowedRows& rows, const ListWindow& window) {
  std::vector<Node> nodes;
  nodes.reserve(window.last - window.first + 2);
  if (window.windowed) nodes.emplace_back(spacer(window.top_spacer));
  for (std::size_t i = window.first; i < window.last; ++i) nodes.push_back(make_row(rows, i));
  if (window.windowed) nodes.emplace_back(spacer(window.bottom_spacer));
  return nodes;
}

void Runtime::Impl::patch_rows(Mounted& list, WindowedRows& rows, RowsChanged changed) {
  if (rows.count != list.row_count || rows.options != list.options) {
    list.heights.reset(rows.count, rows.options.estimated_row_height);
  }
  list.row_count = rows.count;
  list.options = rows.options;
  const ListWindow window = compute_list_window(list.heights, list.view, rows.options);
  const bool overlap = std::max(window.first, list.window.first) < std::min(window.last, list.window.last);
  if (window.windowed && list.window.windowed && overlap) {
    shift_rows(list, rows, window, changed);
  } else {
    // Into or out of windowing, a list rendered whole, or a jump (the scroll bar dragged, Home or
    // End) that keeps no row: position by position, so that the page rewrites the nodes it has
    // rather than building every row afresh.
    std::vector<Node> nodes = expand_rows(rows, window);
    reconcile_children(list, nodes);
  }
  const bool moved = window.first != list.window.first;
  list.window = window;
  list.rows = std::move(rows.row);
  const NodeId container = dom_parent(list);
  if (moved) emit(edit::ListRows{container, window.first});
  if (list.pending_scroll) {
    list.pending_scroll->container = container;
    emit(*list.pending_scroll);
    list.pending_scroll.reset();
  }
}

// Row `row` as the list's function makes it, with hooks refused while it runs.
Node Runtime::Impl::make_row(const WindowedRows& rows, std::size_t row) {
  Instance* const outer = building_rows_of_;
  building_rows_of_ = rendering_;
  Node node = rows.row(row);
  building_rows_of_ = outer;
  return node;
}

std::unique_ptr<Mounted> Runtime::Impl::build_row(Mounted& list, const WindowedRows& rows, std::size_t row) {
  Node node = make_row(rows, row);
  return create(&list, node);
}

// A windowed list whose window moved and kept some rows: rows that stay keep their page nodes (and, when their
// component rendered, are patched with what they render now), rows that left are removed and rows
// that came are built, so that a scroll step costs the rows it brings and a node in the page
// always stands for the same row.
void Runtime::Impl::shift_rows(Mounted& list, WindowedRows& rows, const ListWindow& window, RowsChanged changed) {
  auto& children = list.children;
  Node top = spacer(window.top_spacer);
  Node bottom = spacer(window.bottom_spacer);
  patch(*children.front(), top);
  patch(*children.back(), bottom);

  const ListWindow old = list.window;
  const std::size_t keep_first = std::max(old.first, window.first);
  const std::size_t keep_last = std::min(old.last, window.last);

  std::vector<std::unique_ptr<Mounted>> next;
  next.reserve(window.last - window.first + 2);
  next.push_back(std::move(children.front()));
  std::unique_ptr<Mounted> bottom_spacer = std::move(children.back());
  const auto old_row = [&](std::size_t i) -> std::unique_ptr<Mounted>& { return children[1 + i - old.first]; };

  for (std::size_t i = old.first; i < old.last; ++i) {
    if (i >= keep_first && i < keep_last) continue;
    retire(*old_row(i));
    remove(*old_row(i));
  }
  std::optional<NodeId> before = first_dom(*old_row(keep_first));
  if (!before) before = bottom_spacer->id;
  for (std::size_t i = window.first; i < keep_first; ++i) {
    next.push_back(build_row(list, rows, i));
    attach(*next.back(), before);
  }
  for (std::size_t i = keep_first; i < keep_last; ++i) {
    std::unique_ptr<Mounted>& row = old_row(i);
    if (changed == RowsChanged::no) {
      next.push_back(std::move(row));
      continue;
    }
    Node node = make_row(rows, i);
    if (compatible(*row, node)) {
      patch(*row, node);
    } else {
      std::unique_ptr<Mounted> fresh = create(&list, node);
      attach(*fresh, first_dom(*row));
      remove(*row);
      row = std::move(fresh);
    }
    next.push_back(std::move(row));
  }
  for (std::size_t i = keep_last; i < window.last; ++i) {
    next.push_back(build_row(list, rows, i));
    attach(*next.back(), bottom_spacer->id);
  }
  next.push_back(std::move(bottom_spacer));
  children = std::move(next);
}

// The click and right-click handlers of a row leaving the page, kept a little while for clicks
// already on their way.
void Runtime::Impl::retire(Mounted& row) {
  if (row.kind == Mounted::Kind::element && (row.handlers.click || row.handlers.context_menu)) {
    retired_[row.id] = Retired{row.handlers.click, row.handlers.context_menu, seq_ + 1};
  }
  for (const auto& child : row.children) retire(*child);
}

}  // namespace tagwright::ui

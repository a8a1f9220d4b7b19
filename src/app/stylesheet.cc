/*
 * Holds the window's whole stylesheet as one raw string and a component that renders it. .root is
 * a flex column: toolbar, input, notice and find bar on top, then .panels takes what is left,
 * split 1.3 to 1 between timeline and detail. Each min-height of 0 lets a flex child shrink below
 * its content, so .tbl-body, with overflow-y auto, scrolls inside its table. At their minimums the
 * timeline's six columns take 456 px, plus 30 px of gaps and 20 px of padding: 506 px. The notice
 * (-8 px) and the find bar (-4 px) pull up into the margin above them.
 */
#include "app/stylesheet.h"

namespace tagwright::app {

// Rules that set the same property with equal weight rely on their order: later wins (for
// instance .btn-copy's padding over .btn's). Keep the order when editing.
//
// .root is exactly as tall as the window (height as well as min-height): the panels then get the
// height left over, and each table body is its own scroll container. Without it a long list
// grows the page instead, the table body's viewport becomes the whole list, and every row of a
// large log would be laid out at once.
const std::string_view STYLESHEET = R"css(
* {
  margin: 0;
  padding: 0;
  box-sizing: border-box;
}

body {
  background: #282a36;
}

.root {
  font-family: -apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, sans-serif;
  color: #f8f8f2;
  padding: 16px 20px;
  background: #282a36;
  min-height: 100vh;
  height: 100vh;
  font-size: 13px;
  display: flex;
  flex-direction: column;
}

/* Toolbar */
.toolbar {
  display: flex;
  gap: 8px;
  margin-bottom: 12px;
}

.btn {
  padding: 7px 16px;
  border-radius: 6px;
  border: none;
  font-size: 13px;
  font-weight: 600;
  cursor: pointer;
  color: #282a36;
  transition: all 0.15s;
}

.btn-process {
  background: #50fa7b;
}

.btn-process:hover {
  background: #69ff94;
}

.btn-clear {
  background: #8be9fd;
}

.btn-clear:hover {
  background: #a4f0ff;
}

.btn-sample {
  background: #bd93f9;
}

.btn-sample:hover {
  background: #d0afff;
}

/* Textarea */
.fix-input {
  width: 100%;
  min-height: 110px;
  padding: 10px 12px;
  border: 1px solid #44475a;
  border-radius: 6px;
  background: #21222c;
  color: #f8f8f2;
  font-family: ui-monospace, SFMono-Regular, Menlo, Consolas, monospace;
  font-size: 12px;
  resize: vertical;
  margin-bottom: 16px;
  transition: border-color 0.15s;
}

.fix-input::placeholder {
  color: #6272a4;
}

.fix-input:focus {
  outline: none;
  border-color: #bd93f9;
}

/* Panels */
.panels {
  display: flex;
  gap: 20px;
  flex: 1;
  min-height: 0;
}

.panel-timeline {
  flex: 1.3;
  min-width: 0;
  display: flex;
  flex-direction: column;
}

.panel-detail {
  flex: 1;
  min-width: 0;
  display: flex;
  flex-direction: column;
}

.panel-detail .table-wrap {
  flex: 1;
  min-height: 0;
}

.panel-detail .raw-text-wrap {
  flex: 1;
  min-height: 0;
  display: flex;
  flex-direction: column;
}

.panel-detail .raw-text {
  flex: 1;
  min-height: 0;
}

.panel-header {
  display: flex;
  align-items: center;
  justify-content: space-between;
  margin-bottom: 8px;
}

.panel-header h2 {
  font-size: 16px;
  font-weight: 700;
  color: #f8f8f2;
}

.check-label {
  display: flex;
  align-items: center;
  gap: 5px;
  font-size: 12px;
  color: #6272a4;
  cursor: pointer;
  transition: color 0.15s;
}

.check-label:hover {
  color: #f8f8f2;
}

.check-label input {
  cursor: pointer;
  accent-color: #bd93f9;
}

/* Tables */
.table-wrap {
  border: 1px solid #44475a;
  border-radius: 6px;
  overflow: hidden;
  background: #21222c;
  display: flex;
  flex-direction: column;
}

.panel-timeline .table-wrap {
  flex: 1;
  min-height: 0;
}

.tbl-header {
  background: #44475a;
  font-weight: 600;
  color: #f8f8f2;
  font-size: 12px;
}

.tbl-body {
  overflow-y: auto;
  flex: 1;
  min-height: 0;
}

.panel-detail .tbl-body {
  flex: 1;
  min-height: 0;
}

.tbl-row {
  border-top: 1px solid #343746;
  cursor: pointer;
  transition: background 0.12s;
}

.tbl-row:hover {
  background: #343746;
}

.row-selected {
  background: #44475a !important;
}

/* Columns: each has its full width in a wide window and gives up room toward its minimum in a
   narrow one, before the Client order ID, the timeline's Detail and the Value do; those share
   what is left. The minimums fit a 1024 px window, so a row is never wider than its table and no
   horizontal scroll bar covers the last row */
.tbl-timeline-row {
  display: grid;
  grid-template-columns: minmax(80px, 100px) minmax(56px, 72px) minmax(56px, 72px) minmax(76px, 150px) minmax(112px, 1fr) minmax(76px, 1fr);
  gap: 6px;
  padding: 6px 10px;
  align-items: center;
  font-size: 12px;
}

.tbl-detail-row {
  display: grid;
  grid-template-columns: 44px minmax(72px, 140px) minmax(124px, 1fr) minmax(64px, 160px);
  gap: 6px;
  padding: 6px 10px;
  align-items: center;
  font-size: 12px;
}

.cell-time {
  font-variant-numeric: tabular-nums;
  color: #6272a4;
}

.cell-detail {
  color: #6272a4;
  font-size: 11px;
}

.tag-num {
  color: #bd93f9;
  font-variant-numeric: tabular-nums;
  text-align: right;
}

.empty-state {
  padding: 20px;
  text-align: center;
  color: #6272a4;
}

/* Badges */
.badge {
  display: inline-block;
  padding: 2px 8px;
  border-radius: 4px;
  font-size: 11px;
  font-weight: 600;
  white-space: nowrap;
}

.badge-green {
  background: rgba(80,250,123,0.15);
  color: #50fa7b;
}

.badge-red {
  background: rgba(255,85,85,0.15);
  color: #ff5555;
}

.badge-orange {
  background: rgba(255,184,108,0.15);
  color: #ffb86c;
}

.badge-gray {
  background: rgba(98,114,164,0.2);
  color: #6272a4;
}

.badge-blue {
  background: rgba(139,233,253,0.15);
  color: #8be9fd;
}

.badge-teal {
  background: rgba(139,233,253,0.15);
  color: #8be9fd;
}

.badge-purple {
  background: rgba(189,147,249,0.15);
  color: #bd93f9;
}

.badge-yellow {
  background: rgba(241,250,140,0.15);
  color: #f1fa8c;
}

.badge-slate {
  background: rgba(68,71,90,0.6);
  color: #f8f8f2;
}

/* Header actions */
.header-actions {
  display: flex;
  align-items: center;
  gap: 12px;
}

/* View tabs (Table / Raw Text toggle) */
.view-tabs {
  display: flex;
  gap: 4px;
  margin-bottom: 8px;
}

.tab-btn {
  padding: 5px 14px;
  border-radius: 6px;
  border: 1px solid #44475a;
  background: transparent;
  color: #6272a4;
  font-size: 12px;
  font-weight: 600;
  cursor: pointer;
  transition: all 0.15s;
}

.tab-btn:hover {
  background: #343746;
  color: #f8f8f2;
}

.tab-active {
  background: #44475a !important;
  color: #f8f8f2 !important;
  border-color: #6272a4;
}

/* Raw text view */
.raw-text-wrap {
  border: 1px solid #44475a;
  border-radius: 6px;
  background: #21222c;
  overflow: hidden;
}

.raw-text-toolbar {
  display: flex;
  justify-content: flex-end;
  padding: 6px 10px;
  border-bottom: 1px solid #343746;
  background: #44475a;
}

.btn-copy {
  background: #bd93f9;
  color: #282a36;
  padding: 4px 14px;
  font-size: 12px;
}

.btn-copy:hover {
  background: #d0afff;
}

.btn-copied {
  background: #50fa7b;
  color: #282a36;
  padding: 4px 14px;
  font-size: 12px;
}

.raw-text {
  padding: 12px 14px;
  margin: 0;
  font-family: ui-monospace, SFMono-Regular, Menlo, Consolas, monospace;
  font-size: 12px;
  line-height: 1.6;
  color: #f8f8f2;
  white-space: pre-wrap;
  word-break: break-all;
  overflow-y: auto;
  user-select: text;
  -webkit-user-select: text;
}

/* Scrollbar */
.tbl-body::-webkit-scrollbar,
.raw-text::-webkit-scrollbar {
  width: 6px;
}

.tbl-body::-webkit-scrollbar-track,
.raw-text::-webkit-scrollbar-track {
  background: #21222c;
}

.tbl-body::-webkit-scrollbar-thumb,
.raw-text::-webkit-scrollbar-thumb {
  background: #44475a;
  border-radius: 3px;
}

.tbl-body::-webkit-scrollbar-thumb:hover,
.raw-text::-webkit-scrollbar-thumb:hover {
  background: #6272a4;
}

/* Cells: each keeps to its column and reads in its own direction whatever its neighbours hold.
   Times, CompIDs and tags stay on one line, cut short with an ellipsis (hovered while cut, the
   cell shows the whole text as its tooltip) */
.tbl-row > span {
  min-width: 0;
  overflow: hidden;
  text-overflow: ellipsis;
  white-space: nowrap;
  unicode-bidi: isolate;
}

/* Values, the Client order ID, the timeline's Detail and the Value Description wrap instead,
   a word too long for the column broken anywhere: none loses its end */
.tbl-row > .cell-wrap {
  white-space: normal;
  overflow-wrap: anywhere;
  text-overflow: clip;
}

/* A badge longer than its column ends in an ellipsis inside its own background; clipping moves
   its baseline to its bottom edge, so it aligns by its top, where it sat before */
.tbl-row .badge {
  max-width: 100%;
  overflow: hidden;
  text-overflow: ellipsis;
  vertical-align: top;
}

/* An invisible format character, shown as its code point */
.format-mark {
  padding: 0 2px;
  border: 1px solid #ffb86c;
  border-radius: 3px;
  color: #ffb86c;
  font-family: ui-monospace, SFMono-Regular, Menlo, Consolas, monospace;
  font-size: 10px;
}

/* The timeline's grid, focused from the keyboard */
.table-wrap:focus-visible {
  outline: 2px solid #bd93f9;
  outline-offset: -2px;
}

/* The line that says what a large paste or an opened file did; it sits in the input's bottom margin */
.paste-notice {
  margin: -8px 0 12px;
  padding: 6px 12px;
  border-left: 3px solid #8be9fd;
  border-radius: 4px;
  background: #21222c;
  color: #f8f8f2;
  font-size: 12px;
}

/* A load that failed: red, as the find bar's and the preferences' errors */
.paste-notice.notice-error {
  border-left-color: #ff5555;
  color: #ff5555;
}

/* The find bar, above the panels while it is open */
.find-bar {
  display: flex;
  align-items: center;
  gap: 8px;
  margin: -4px 0 12px;
  padding: 6px 8px;
  border: 1px solid #44475a;
  border-radius: 6px;
  background: #21222c;
}

.find-input {
  flex: 0 1 420px;
  padding: 5px 8px;
  border: 1px solid #44475a;
  border-radius: 4px;
  background: #282a36;
  color: #f8f8f2;
  font-family: ui-monospace, SFMono-Regular, Menlo, Consolas, monospace;
  font-size: 12px;
}

.find-input:focus {
  outline: none;
  border-color: #bd93f9;
}

.find-status {
  min-width: 120px;
  color: #6272a4;
  font-size: 12px;
}

.find-error {
  color: #ff5555;
}

.find-step, .find-close {
  padding: 4px 10px;
  background: #44475a;
  color: #f8f8f2;
}

.find-step:hover, .find-close:hover {
  background: #6272a4;
}

/* The ClOrdID row's way to the order's whole life: shown while the row is pointed at or the
   button has the keyboard's focus, so the table reads as before until then */
.order-life-btn {
  visibility: hidden;
  margin-left: 6px;
  padding: 1px 6px;
  border: 1px solid #bd93f9;
  border-radius: 4px;
  background: transparent;
  color: #bd93f9;
  font-size: 11px;
  cursor: pointer;
}

.order-life-btn:hover {
  background: #44475a;
}

.tbl-row:hover .order-life-btn, .order-life-btn:focus-visible {
  visibility: visible;
}
/* Preferences: a sheet over the top right of the window while it is open */
.preferences {
  position: fixed;
  top: 56px;
  right: 24px;
  z-index: 10;
  width: 460px;
  max-width: calc(100vw - 48px);
  max-height: calc(100vh - 80px);
  overflow: auto;
  padding: 12px 14px;
  border: 1px solid #44475a;
  border-radius: 8px;
  background: #21222c;
  box-shadow: 0 8px 24px rgba(0, 0, 0, 0.5);
  color: #f8f8f2;
  font-size: 12px;
}

.preferences:focus {
  outline: none;
}

.pref-head, .pref-files-head {
  display: flex;
  align-items: center;
  justify-content: space-between;
  margin-bottom: 8px;
}

.pref-title {
  font-size: 14px;
  font-weight: 600;
}

.pref-subtitle {
  font-weight: 600;
}

.pref-modes {
  margin-bottom: 12px;
}

.pref-mode {
  display: grid;
  grid-template-columns: auto 1fr;
  column-gap: 8px;
  padding: 4px 0;
  cursor: pointer;
}

.pref-mode .pref-hint {
  grid-column: 2;
}

.pref-hint {
  color: #6272a4;
}

.pref-files {
  margin: 0 0 8px;
  padding: 0;
  list-style: none;
}

.pref-file {
  display: flex;
  align-items: center;
  gap: 8px;
  padding: 3px 0;
}

.pref-file-path {
  flex: 1;
  overflow: hidden;
  text-overflow: ellipsis;
  white-space: nowrap;
  font-family: ui-monospace, SFMono-Regular, Menlo, Consolas, monospace;
}

.pref-add, .pref-remove, .pref-close {
  padding: 3px 10px;
  background: #44475a;
  color: #f8f8f2;
}

.pref-add:hover, .pref-remove:hover, .pref-close:hover {
  background: #6272a4;
}

.pref-error {
  margin: 4px 0 8px;
  color: #ff5555;
  overflow-wrap: anywhere;
}

.pref-about {
  margin-top: 8px;
  color: #6272a4;
  font-size: 11px;
}

/* Repeating groups in the detail table, shown with a richer dictionary: each level of nesting
   indents an entry's rows, and a row "N of M" sets each entry off */
.tbl-detail-row.group-depth-1 {
  padding-left: 24px;
}

.tbl-detail-row.group-depth-2 {
  padding-left: 38px;
}

.tbl-detail-row.group-depth-3 {
  padding-left: 52px;
}

.tbl-detail-row.group-depth-4 {
  padding-left: 66px;
}

.tbl-detail-row.group-depth-5 {
  padding-left: 80px;
}

.tbl-detail-row.group-depth-6 {
  padding-left: 94px;
}

.group-entry {
  color: #8be9fd;
  font-weight: 600;
}

.group-entry > .group-entry-label {
  grid-column: 1 / 3;
}

/* A field that fails a check, and a required field the message lacks */
.check-failed > span:nth-child(4) {
  color: #ff5555;
}

.missing-required {
  font-style: italic;
}
)css";

// One style element whose text is all of STYLESHEET, so every class above applies only while this
// component is rendered. Two rules use !important to win over hover: .tbl-row:hover weighs two
// classes, so without it a selected row would lose its colour under the pointer, and .tab-active
// keeps its look over .tab-btn:hover the same way. .order-life-btn hides by visibility, not
// display, so it keeps its space and the row does not shift when it appears. Group rows indent 14
// px a level, from 24 px at depth 1 to 94 px at 6.
ui::Node render_stylesheet_element(const ui::NoProps&) { return ui::el("style").text(std::string(STYLESHEET)); }

}  // namespace tagwright::app

// The page side of Tagwright's UI layer. The host injects this script into the application's page;
// it applies the edit batches the C++ runtime sends and forwards the user's events back to it.
//
// C++ -> page: tagwright.apply(jsonText), one batch {"seq": N, "ops": [...]} per frame;
// tagwright.pasteMore() for the next piece of a large paste.
// Page -> C++: JSON texts posted to window.webkit.messageHandlers.tagwright.
//
// Text only ever becomes a text node: no path here parses markup, and nothing from a batch is
// evaluated as script.
"use strict";

(() => {
  const channel = window.webkit.messageHandlers.tagwright;
  const post = (message) => channel.postMessage(JSON.stringify(message));

  // Node ids are chosen by C++; 0 is the mount point.
  const nodes = new Map([[0, document.body]]);
  const ids = new WeakMap([[document.body, 0]]);
  // Per node, the events C++ asked to hear about.
  const listened = new WeakMap();
  // Elements that received a height: the spacers of windowed lists, never taken as a row.
  const spacers = new WeakSet();
  // Scroll containers of windowed lists, by id, with the report last sent for each (its JSON).
  const scrollers = new Map();
  // Lists: per scroll container id, the row its first rendered row stands for. The rows are the
  // container's element children between its spacers (all of them when the list has none).
  const lists = new Map();
  // Scrolls C++ asked for in the batch being applied, by container id.
  const asked = new Map();
  // Scroll reports are numbered, so that a scroll C++ asked in answer to one can be told stale.
  let reports = 0;
  const lastReport = new Map();
  const EVENTS = new Set(["click", "contextmenu", "input", "change", "scroll", "keydown", "paste"]);
  // Per text input, the value the program knows it holds: last sent to it or reported from it.
  const known = new WeakMap();
  // Per paste listener, the length from which it takes pastes over.
  const pasteLimits = new WeakMap();
  // Per key listener, the keys it takes ("ArrowDown", "Ctrl+F", "Shift+Enter").
  const keySets = new WeakMap();
  // Elements to focus once the batch being applied is in.
  const focusing = [];

  const listens = (node, event) => {
    const events = listened.get(node);
    return events !== undefined && events.has(event);
  };

  // Forget a node and every id below it.
  const forget = (node) => {
    const walker = document.createTreeWalker(node, NodeFilter.SHOW_ALL);
    for (let n = walker.currentNode; n !== null; n = walker.nextNode()) {
      const id = ids.get(n);
      if (id !== undefined) {
        nodes.delete(id);
        scrollers.delete(id);
        lists.delete(id);
        lastReport.delete(id);
      }
    }
  };

  const rowsOf = (container) => {
    const rows = [];
    for (let child = container.firstElementChild; child !== null; child = child.nextElementSibling) {
      if (!spacers.has(child)) rows.push(child);
      else if (rows.length > 0) break;
    }
    return rows;
  };

  // The top of a container's viewport on the screen.
  const viewTop = (node) => node.getBoundingClientRect().top + node.clientTop;
  const atEnd = (node) =>
    node.scrollHeight > node.clientHeight && node.scrollTop + node.clientHeight >= node.scrollHeight - 1;

  // Where the viewport of a windowed list is: the first rendered row in view and where its top is,
  // or how far into a spacer the viewport's top lies; and the height of every rendered row.
  const scrollMetrics = (node, id) => {
    const first = lists.has(id) ? lists.get(id) : 0;
    const rows = rowsOf(node);
    const top = viewTop(node);
    const heights = [];
    let at = null;
    for (let k = 0; k < rows.length; k++) {
      const r = rows[k].getBoundingClientRect();
      heights.push(r.height);
      if (at === null && r.bottom > top) at = { at: "row", row: first + k, offset: r.top - top };
    }
    if (at === null || at.offset > 0) {
      // Above the first row, or below the last: in a spacer.
      const spacer = at === null ? node.lastElementChild : node.firstElementChild;
      if (spacer !== null && spacers.has(spacer)) {
        const r = spacer.getBoundingClientRect();
        if (r.height > 0 && top >= r.top && top < r.bottom) {
          at = { at: at === null ? "bottom_spacer" : "top_spacer", fraction: (top - r.top) / r.height };
        }
      }
    }
    if (at === null) at = { at: "row", row: first, offset: 0 };
    return Object.assign({ top: node.scrollTop, height: node.clientHeight, width: node.clientWidth,
                           first, heights, at_end: atEnd(node) }, at);
  };

  // Reports a windowed list's viewport when it changed since the last report (or always when
  // `force`, as after the user scrolled).
  const reportScroll = (id, force) => {
    const node = nodes.get(id);
    if (node === undefined) return;
    const now = JSON.stringify(scrollMetrics(node, id));
    if (!force && scrollers.get(id) === now) return;
    scrollers.set(id, now);
    lastReport.set(id, ++reports);
    post(Object.assign({ type: "scroll", id, n: reports }, JSON.parse(now)));
  };

  const reportChangedScrollers = () => {
    for (const id of scrollers.keys()) reportScroll(id, false);
  };

  // Puts row `row` of a list where C++ asked; false when the page does not show that row.
  const placeRow = (node, id, row, offset, place) => {
    const k = row - (lists.has(id) ? lists.get(id) : 0);
    const rows = rowsOf(node);
    if (k < 0 || k >= rows.length) return false;
    const r = rows[k].getBoundingClientRect();
    const top = viewTop(node);
    let delta = 0;
    if (place === "top") {
      delta = (r.top - top) - offset;
    } else if (r.top < top) {
      delta = r.top - top;
    } else if (r.bottom > top + node.clientHeight) {
      delta = Math.min(r.bottom - (top + node.clientHeight), r.top - top);
    }
    if (Math.abs(delta) >= 1) node.scrollTop += delta;
    return true;
  };

  // Before a batch: what the user is looking at in each windowed list (the rows in its viewport,
  // where they are), so that it stays where it is whatever the batch does to the rows and spacers
  // around it.
  const holdViews = () => {
    const held = [];
    // Every list, windowed or rendered whole: a short list scrolled to its end follows it too.
    for (const id of new Set([...scrollers.keys(), ...lists.keys()])) {
      const node = nodes.get(id);
      if (node === undefined) continue;
      const first = lists.has(id) ? lists.get(id) : 0;
      const top = viewTop(node);
      const bottom = top + node.clientHeight;
      const seen = [];
      const rows = rowsOf(node);
      for (let k = 0; k < rows.length; k++) {
        const r = rows[k].getBoundingClientRect();
        if (r.bottom > top && r.top < bottom) seen.push({ row: first + k, offset: r.top - top });
        else if (seen.length > 0) break;
      }
      held.push({ id, node, end: atEnd(node), seen });
    }
    return held;
  };

  const restoreViews = (held) => {
    // A scroll asked in answer to a report the user has scrolled past since is dropped: what they
    // did last stands.
    const wanted = new Map();
    for (const [id, a] of asked) {
      if (a.report === 0 || (lastReport.get(id) ?? 0) <= a.report) wanted.set(id, a);
    }
    asked.clear();
    for (const h of held) {
      if (!h.node.isConnected || wanted.has(h.id) || !(scrollers.has(h.id) || lists.has(h.id))) continue;
      if (h.end) {
        h.node.scrollTop = h.node.scrollHeight;
        continue;
      }
      // The first of those rows that is still there goes back to where it was.
      for (const s of h.seen) {
        if (placeRow(h.node, h.id, s.row, s.offset, "top")) break;
      }
    }
    for (const [id, a] of wanted) {
      const node = nodes.get(id);
      if (node !== undefined) placeRow(node, id, a.row, a.offset, a.place);
    }
  };

  const setListening = (node, id, event, on, detail) => {
    if (!EVENTS.has(event)) return;
    if (event === "paste") pasteLimits.set(node, Number(detail) || 0);
    if (event === "keydown") keySets.set(node, new Set(Array.isArray(detail) ? detail.map(String) : []));
    let events = listened.get(node);
    if (events === undefined) {
      events = new Set();
      listened.set(node, events);
    }
    if (on) {
      events.add(event);
      if (event === "scroll" && !scrollers.has(id)) scrollers.set(id, null);
    } else {
      events.delete(event);
      if (event === "scroll") scrollers.delete(id);
    }
  };

  const SVG_NS = "http://www.w3.org/2000/svg";
  const OPS = {
    element(id, tag, ns) {
      // An SVG element made as HTML is an unknown inline element and draws nothing.
      const el = ns === "svg" ? document.createElementNS(SVG_NS, tag) : document.createElement(tag);
      nodes.set(id, el);
      ids.set(el, id);
    },
    text(id, content) {
      const text = document.createTextNode(content);
      nodes.set(id, text);
      ids.set(text, id);
    },
    set_attr(id, name, value) {
      // Inline handlers would be script from data; the layer never sets them.
      if (/^on/i.test(name)) return;
      nodes.get(id).setAttribute(name, value);
    },
    remove_attr(id, name) {
      nodes.get(id).removeAttribute(name);
    },
    set_text(id, content) {
      nodes.get(id).data = content;
    },
    set_prop(id, name, value) {
      // Written only when different, so the caret and selection stay where the user left them.
      const el = nodes.get(id);
      if (name === "value" && el.value !== value) el.value = value;
      if (name === "value") known.set(el, value);
      if (name === "checked" && el.checked !== value) el.checked = value;
    },
    set_height(id, px) {
      const el = nodes.get(id);
      spacers.add(el);
      el.style.height = px + "px";
    },
    insert(parentId, id, beforeId) {
      const before = beforeId === null ? null : nodes.get(beforeId);
      nodes.get(parentId).insertBefore(nodes.get(id), before === undefined ? null : before);
    },
    remove(id) {
      const node = nodes.get(id);
      node.remove();
      forget(node);
    },
    listen(id, event, detail) {
      setListening(nodes.get(id), id, event, true, detail);
    },
    unlisten(id, event) {
      setListening(nodes.get(id), id, event, false);
    },
    rows(id, first) {
      lists.set(id, first);
    },
    scroll_to_row(id, row, offset, place, report) {
      asked.set(id, { row, offset, place, report: report ?? 0 });
    },
    focus(id) {
      focusing.push(nodes.get(id));
    },
  };

  const focusAsked = () => {
    for (const node of focusing.splice(0)) {
      if (node === undefined || !node.isConnected) continue;
      node.focus();
      if (typeof node.select === "function") node.select();
    }
  };

  const apply = (jsonText) => {
    const batch = JSON.parse(jsonText);
    const held = holdViews();
    for (const op of batch.ops) {
      const fn = Object.hasOwn(OPS, op[0]) ? OPS[op[0]] : undefined;
      try {
        if (fn === undefined) throw new Error("unknown edit");
        fn(...op.slice(1));
      } catch (error) {
        // One bad edit (an id the page never saw) must not drop the rest of the frame.
        console.error("tagwright: cannot apply", JSON.stringify(op), String(error));
      }
    }
    restoreViews(held);
    focusAsked();
    reportChangedScrollers();
    // The animation frame callback runs before the frame is painted; the task queued from it
    // runs after, which is what "painted" promises.
    requestAnimationFrame(() => setTimeout(() => post({ type: "painted", seq: batch.seq }), 0));
  };

  const isHighSurrogate = (code) => code >= 0xd800 && code <= 0xdbff;
  const isLowSurrogate = (code) => code >= 0xdc00 && code <= 0xdfff;

  // The edit that turns `before` into `after`: what lies between their common start and their
  // common end. Its ends never fall between the halves of a surrogate pair.
  const spliceBetween = (before, after) => {
    const shorter = Math.min(before.length, after.length);
    let start = 0;
    while (start < shorter && before.charCodeAt(start) === after.charCodeAt(start)) start++;
    let tail = 0;
    while (tail < shorter - start &&
           before.charCodeAt(before.length - 1 - tail) === after.charCodeAt(after.length - 1 - tail)) {
      tail++;
    }
    if (start > 0 && isHighSurrogate(before.charCodeAt(start - 1))) start--;
    if (tail > 0 && isLowSurrogate(after.charCodeAt(after.length - tail))) tail--;
    return { start, removed: before.length - start - tail, text: after.slice(start, after.length - tail).toWellFormed() };
  };

  // From this length on, a text input's value is reported as an edit of the value the program
  // knows: a keystroke in a large text then carries a character, not the whole text.
  const SPLICE_FROM = 4096;

  // A lone surrogate (half of a broken UTF-16 pair) has no UTF-8 form, and the program could not
  // read the message at all; it arrives as U+FFFD instead.
  const reportInput = (node) => {
    const id = ids.get(node);
    const value = String(node.value ?? "");
    const before = known.get(node);
    known.set(node, value);
    if (before === undefined || Math.max(before.length, value.length) < SPLICE_FROM) {
      post({ type: "input", id, value: value.toWellFormed() });
    } else {
      post({ type: "splice", id, ...spliceBetween(before, value) });
    }
  };

  // A paste longer than the node's limit does not go into it: the text goes to the program in
  // pieces, none too large to read at once, and the node keeps its value. One piece is out at a
  // time: the program asks for the next (pasteMore) once it has the last, so that pieces never
  // pile up in its main loop. A piece is no JSON: "chunk:<id>:<start>:<total>:" and the text.
  const PASTE_PIECE = 1 << 20;
  let pasting = null;  // { id, text, at }
  const sendPastePiece = () => {
    if (pasting === null) return;
    const { id, text, at } = pasting;
    if (at >= text.length) {
      pasting = null;
      post({ type: "paste_end", id });
      return;
    }
    let end = Math.min(at + PASTE_PIECE, text.length);
    if (end < text.length && isHighSurrogate(text.charCodeAt(end - 1))) end--;
    pasting.at = end;
    channel.postMessage(`chunk:${id}:${at}:${text.length}:` + text.slice(at, end).toWellFormed());
  };
  const takeLargePaste = (node, e) => {
    const text = e.clipboardData.getData("text/plain");
    if (text.length <= (pasteLimits.get(node) ?? Infinity)) return;
    e.preventDefault();
    pasting = { id: ids.get(node), text, at: 0 };
    sendPastePiece();
  };

  // Events: one listener per type on the document, dispatched to the nearest node that listens.
  const nearestListening = (start, event) => {
    for (let n = start; n !== null; n = n.parentNode) {
      if (listens(n, event)) return n;
    }
    return null;
  };

  document.addEventListener("click", (e) => {
    const node = nearestListening(e.target, "click");
    if (node !== null) post({ type: "click", id: ids.get(node) });
  }, true);

  // Posted before the browser goes on to open its own menu, which it still does: the program
  // hears of the right click first.
  document.addEventListener("contextmenu", (e) => {
    const node = nearestListening(e.target, "contextmenu");
    if (node !== null) post({ type: "contextmenu", id: ids.get(node) });
  }, true);

  document.addEventListener("input", (e) => {
    const node = nearestListening(e.target, "input");
    if (node !== null) reportInput(node);
  }, true);

  document.addEventListener("paste", (e) => {
    const node = nearestListening(e.target, "paste");
    if (node !== null && e.clipboardData !== null) takeLargePaste(node, e);
  }, true);

  document.addEventListener("change", (e) => {
    const node = nearestListening(e.target, "change");
    if (node !== null) post({ type: "change", id: ids.get(node), checked: Boolean(node.checked) });
  }, true);

  // Scroll events do not bubble; capture sees them. Reports go out at most once per frame.
  const scrolled = new Set();
  document.addEventListener("scroll", (e) => {
    const id = ids.get(e.target);
    if (id === undefined || !listens(e.target, "scroll")) return;
    if (scrolled.size === 0) {
      requestAnimationFrame(() => {
        for (const each of scrolled) reportScroll(each, true);
        scrolled.clear();
      });
    }
    scrolled.add(id);
  }, true);

  window.addEventListener("resize", reportChangedScrollers);

  // An element marked data-tooltip-when-cut has its text as its tooltip only while the text is cut
  // at its edge. Whether it is depends on the layout, so it is looked at whenever the pointer moves
  // over the element: after a resize, or once a kept node shows another text, the tooltip follows.
  // The title is an attribute, shown as plain text.
  document.addEventListener("mousemove", (e) => {
    const cell = e.target instanceof Element ? e.target.closest("[data-tooltip-when-cut]") : null;
    if (cell === null) return;
    const cut = cell.scrollWidth > cell.clientWidth || cell.scrollHeight > cell.clientHeight;
    if (!cut) cell.removeAttribute("title");
    else if (cell.title !== cell.textContent) cell.title = cell.textContent;
  }, true);

  // A key goes to the nearest node, from the focused one up, that takes it, and does nothing on
  // its own (navigation keys do not scroll: the program moves the selection and brings it into
  // view). With the focus on no element, it goes to a top-level element that takes it.
  // The key's name: the modifiers held, then the key, a letter in upper case: "Ctrl+F".
  const keyName = (e) => {
    const key = e.key.length === 1 ? e.key.toUpperCase() : e.key;
    return (e.ctrlKey ? "Ctrl+" : "") + (e.altKey ? "Alt+" : "") + (e.shiftKey ? "Shift+" : "") +
           (e.metaKey ? "Meta+" : "") + key;
  };
  const takes = (node, key) => listens(node, "keydown") && (keySets.get(node)?.has(key) ?? false);
  const keyTaker = (target, key) => {
    for (let n = target; n !== null; n = n.parentNode) {
      if (takes(n, key)) return n;
    }
    if (target !== document.body && target !== document.documentElement && target !== document) return null;
    for (let n = document.body.firstElementChild; n !== null; n = n.nextElementSibling) {
      if (takes(n, key)) return n;
    }
    return null;
  };
  // How many rows of the list inside `node` fit in its viewport.
  const pageRows = (node) => {
    for (const [id] of lists) {
      const list = nodes.get(id);
      if (list === undefined || !node.contains(list)) continue;
      const rows = rowsOf(list);
      if (rows.length === 0) break;
      const total = rows.reduce((sum, r) => sum + r.getBoundingClientRect().height, 0);
      return Math.max(1, Math.floor(list.clientHeight / (total / rows.length)));
    }
    return 1;
  };
  document.addEventListener("keydown", (e) => {
    if (e.isComposing) return;
    const key = keyName(e);
    const node = keyTaker(e.target, key);
    if (node === null) return;
    e.preventDefault();
    post({ type: "keydown", id: ids.get(node), key, page_rows: pageRows(node) });
  }, true);

  Object.defineProperty(window, "tagwright", {
    value: Object.freeze({ apply, pasteMore: sendPastePiece }),
    writable: false,
    configurable: false,
  });

  post({ type: "ready" });
})();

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
  // Scroll containers, by id, with the numbers last reported for each.
  const scrollers = new Map();
  const EVENTS = new Set(["click", "input", "change", "scroll", "paste"]);
  // Per text input, the value the program knows it holds: last sent to it or reported from it.
  const known = new WeakMap();
  // Per paste listener, the length from which it takes pastes over.
  const pasteLimits = new WeakMap();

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
      }
    }
  };

  const rowHeight = (container) => {
    for (let child = container.firstElementChild; child !== null; child = child.nextElementSibling) {
      if (!spacers.has(child)) return child.offsetHeight;
    }
    return 0;
  };

  const scrollMetrics = (node) => ({
    top: node.scrollTop,
    height: node.clientHeight,
    row_height: rowHeight(node),
  });

  // Reports a scroll container's viewport when it changed since the last report (or always when
  // `force`, as after the user scrolled).
  const reportScroll = (id, force) => {
    const node = nodes.get(id);
    if (node === undefined) return;
    const now = scrollMetrics(node);
    const last = scrollers.get(id);
    if (!force && last !== null && last !== undefined && last.top === now.top &&
        last.height === now.height && last.row_height === now.row_height) {
      return;
    }
    scrollers.set(id, now);
    post({ type: "scroll", id, top: now.top, height: now.height, row_height: now.row_height });
  };

  const reportChangedScrollers = () => {
    for (const id of scrollers.keys()) reportScroll(id, false);
  };

  const setListening = (node, id, event, on, minLength) => {
    if (!EVENTS.has(event)) return;
    if (event === "paste") pasteLimits.set(node, Number(minLength) || 0);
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

  const OPS = {
    element(id, tag) {
      const el = document.createElement(tag);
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
    listen(id, event, minLength) {
      setListening(nodes.get(id), id, event, true, minLength);
    },
    unlisten(id, event) {
      setListening(nodes.get(id), id, event, false);
    },
  };

  const apply = (jsonText) => {
    const batch = JSON.parse(jsonText);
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

  Object.defineProperty(window, "tagwright", {
    value: Object.freeze({ apply, pasteMore: sendPastePiece }),
    writable: false,
    configurable: false,
  });

  post({ type: "ready" });
})();

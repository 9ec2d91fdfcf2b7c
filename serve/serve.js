// trevano-serve's one script: the search box of the index, and live
// updates. When the server says the folder changed, the page is fetched
// again and what differs of its <main id="content"> put in place in this
// one's, and <body data-live-updates> counts the replacements.
//
// The same script is the pages' shared worker: a browser holds only six
// connections to a server, so were each tab to keep an event stream of
// its own, six tabs would leave none for the pages. The worker keeps one
// stream for every page of the server in this browser and passes each
// change on to them; where there is no SharedWorker, a page keeps its
// own stream. <body data-stream> says whether the stream is "open" or
// "lost" (refused or cut, and tried again).
"use strict";

// What the search box looks in, by the URL each entry links to: fetched
// from /search when the user first searches, and again after a change,
// so that the index itself need not carry it.
let searchTexts = null;
let searchTextsLoading = null;

function loadSearchTexts() {
  if (!searchTextsLoading) {
    searchTextsLoading = fetch("/search", { cache: "no-store" })
      .then((response) => response.text())
      .then((text) => {
        const texts = new Map();
        for (const line of text.split("\n")) {
          const tab = line.indexOf("\t");
          if (tab > 0) texts.set(line.slice(0, tab), line.slice(tab + 1));
        }
        searchTexts = texts;
      })
      .finally(() => {
        searchTextsLoading = null;
      });
  }
  return searchTextsLoading;
}

function applySearch() {
  const box = document.getElementById("search");
  const list = document.getElementById("recipes");
  if (!box || !list) return;
  const words = box.value.toLowerCase().split(/\s+/).filter((word) => word !== "");
  if (words.length > 0 && !searchTexts) {
    loadSearchTexts().then(applySearch).catch(() => {});
    return;
  }
  for (const item of list.children) {
    const link = item.querySelector("a");
    const text = (searchTexts && link && searchTexts.get(link.getAttribute("href"))) || "";
    item.classList.toggle("hidden", !words.every((word) => text.includes(word)));
  }
}

function sameAttributes(a, b) {
  return (
    a.attributes.length === b.attributes.length &&
    Array.from(a.attributes).every((attribute) => b.getAttribute(attribute.name) === attribute.value)
  );
}

// Makes the children of `into` those of `from`, leaving in place the runs
// at either end that are equal already: a save changes one entry of an
// index of thousands, and laying the whole list out again would cost the
// browser a second. A single element changed in place, its attributes the
// same (the list that holds the entry), is patched within the same way.
function patchChildren(into, from) {
  const old = Array.from(into.childNodes);
  const fresh = Array.from(from.childNodes);
  let start = 0;
  while (start < old.length && start < fresh.length && old[start].isEqualNode(fresh[start])) start++;
  let oldEnd = old.length;
  let freshEnd = fresh.length;
  while (oldEnd > start && freshEnd > start && old[oldEnd - 1].isEqualNode(fresh[freshEnd - 1])) {
    oldEnd--;
    freshEnd--;
  }
  if (oldEnd - start === 1 && freshEnd - start === 1 && old[start].nodeType === Node.ELEMENT_NODE &&
      old[start].nodeName === fresh[start].nodeName && sameAttributes(old[start], fresh[start])) {
    patchChildren(old[start], fresh[start]);
    return;
  }
  const after = old[oldEnd] || null;
  for (const node of old.slice(start, oldEnd)) node.remove();
  for (const node of fresh.slice(start, freshEnd)) into.insertBefore(node, after);
}

async function replaceContent() {
  const response = await fetch(location.href, { cache: "no-store" });
  const fresh = new DOMParser()
    .parseFromString(await response.text(), "text/html")
    .getElementById("content");
  const content = document.getElementById("content");
  if (!fresh || !content) return;
  patchChildren(content, fresh);
  const body = document.body;
  body.dataset.liveUpdates = String(Number(body.dataset.liveUpdates || "0") + 1);
  searchTexts = null;
  applySearch();
}

// How long to wait before asking again for a stream the server refused
// (503 while it has too many open), doubled after each refusal up to the
// longest. The browser itself retries a stream that was cut, but not one
// that was refused.
const kFirstRetry = 500;
const kLongestRetry = 8000;

// Keeps one event stream open, and tells `listener` "open" when it is,
// "lost" when it is not, and "change" when the folder changed: also when
// the stream is back after a loss, since a change may have passed while
// it was down.
function followChanges(listener) {
  let delay = kFirstRetry;
  let missed = false;
  (function connect() {
    const events = new EventSource("/events");
    events.addEventListener("open", () => {
      delay = kFirstRetry;
      listener("open");
      if (missed) listener("change");
      missed = false;
    });
    events.addEventListener("change", () => listener("change"));
    events.addEventListener("error", () => {
      missed = true;
      listener("lost");
      if (events.readyState === EventSource.CLOSED) {
        setTimeout(connect, delay);
        delay = Math.min(delay * 2, kLongestRetry);
      }
    });
  })();
}

// In the worker: the pages that connect, each told the stream's state at
// once and every message after. A page says "bye" when it is put away
// and "hello" if it is shown again from the browser's cache. A worker
// that has no EventSource (some browsers keep it from workers) tells each
// page to keep its own stream.
function runSharedWorker() {
  if (typeof EventSource !== "function") {
    self.addEventListener("connect", (event) => event.ports[0].postMessage("alone"));
    return;
  }
  const ports = new Set();
  let state = null;  // till the first stream opens or fails
  const welcome = (port) => {
    ports.add(port);
    if (state) port.postMessage(state);
  };
  followChanges((message) => {
    if (message !== "change") state = message;
    for (const port of ports) port.postMessage(message);
  });
  self.addEventListener("connect", (event) => {
    const port = event.ports[0];
    port.onmessage = (said) => {
      if (said.data === "bye") ports.delete(port);
      if (said.data === "hello") welcome(port);
    };
    welcome(port);
  });
}

function onServerMessage(message) {
  if (message === "change") replaceContent().catch(() => {});
  else if (message === "alone") followChanges(onServerMessage);
  else document.body.dataset.stream = message;
}

function listenForChanges() {
  if (typeof SharedWorker === "function") {
    try {
      const worker = new SharedWorker("/serve.js", { name: "trevano-serve" });
      worker.port.onmessage = (event) => onServerMessage(event.data);
      // The worker's script not loaded or not run: this page keeps its own.
      worker.addEventListener("error", () => onServerMessage("alone"));
      window.addEventListener("pagehide", () => worker.port.postMessage("bye"));
      window.addEventListener("pageshow", (event) => {
        if (event.persisted) worker.port.postMessage("hello");
      });
      return;
    } catch (refused) {
      // Shared workers turned off: this page keeps a stream of its own.
    }
  }
  followChanges(onServerMessage);
}

if (typeof document === "undefined") {
  runSharedWorker();
} else {
  document.addEventListener("DOMContentLoaded", () => {
    const box = document.getElementById("search");
    if (box) box.addEventListener("input", applySearch);
    listenForChanges();
  });
}

// trevano-serve's one script: the search box of the index, and live
// updates. When the server says the folder changed, the page is fetched
// again and its <main id="content"> put in place of this one's, and
// <body data-live-updates> counts the replacements.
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

async function replaceContent() {
  const response = await fetch(location.href, { cache: "no-store" });
  const fresh = new DOMParser()
    .parseFromString(await response.text(), "text/html")
    .getElementById("content");
  const content = document.getElementById("content");
  if (!fresh || !content) return;
  content.replaceChildren(...fresh.childNodes);
  const body = document.body;
  body.dataset.liveUpdates = String(Number(body.dataset.liveUpdates || "0") + 1);
  searchTexts = null;
  applySearch();
}

document.addEventListener("DOMContentLoaded", () => {
  const box = document.getElementById("search");
  if (box) box.addEventListener("input", applySearch);
  const events = new EventSource("/events");
  events.addEventListener("change", () => {
    replaceContent().catch(() => {});
  });
});

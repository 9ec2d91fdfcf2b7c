// trevano-serve's one script: the search box of the index, and live
// updates. When the server says the folder changed, the page is fetched
// again and its <main id="content"> put in place of this one's, and
// <body data-live-updates> counts the replacements.
"use strict";

function applySearch() {
  const box = document.getElementById("search");
  const list = document.getElementById("recipes");
  if (!box || !list) return;
  const words = box.value.toLowerCase().split(/\s+/).filter((word) => word !== "");
  for (const item of list.children) {
    const text = item.dataset.search || "";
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

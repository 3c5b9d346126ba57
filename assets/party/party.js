// The party pages: a phone's join page and a projector's host page, both speaking the
// party server's messages (docs/party.md) over the page's own WebSocket. The server is
// the only judge; these pages show what it says and send a choice.
"use strict";

const LETTERS = ["A", "B", "C", "D"];
const ERRORS = {
  "no-such-room": "There is no room with that code. Check it on the host's screen.",
  "slow-down": "Too many tries. Wait a moment and try again.",
  "bad-name": "Type a name with at least one letter or number.",
  "room-full": "This room is full.",
  "game-over": "This game has finished.",
  "room-closed": "This room has ended.",
  "removed": "The host removed you from this room.",
  "unknown-player": "This room no longer knows this phone. Join again.",
  "too-late": "Time was up before your answer arrived.",
  "no-questions": "No questions could be dealt from those categories.",
  "too-many-rooms": "The server has too many rooms open. Try again later.",
};
const CLOSED = {
  "host-left": "The host has left, so the room has ended.",
  "host-ended": "The host ended the room.",
  "removed": "The host removed you from this room.",
  "server-stopping": "The party server is stopping.",
};

function $(id) { return document.getElementById(id); }
function show(id) {
  for (const s of document.querySelectorAll("[data-screen]")) s.hidden = s.id !== id;
}
function say(text) {  // for screen readers: the live region reads each change
  const live = $("live");
  if (live) live.textContent = text;
}
function ordinal(n) {
  const s = ["th", "st", "nd", "rd"], v = n % 100;
  return n + (s[(v - 20) % 10] || s[v] || s[0]);
}

class Connection {
  constructor(onMessage, onState) {
    this.onMessage = onMessage;
    this.onState = onState;
    this.queue = [];
    this.open();
  }
  open() {
    const scheme = location.protocol === "https:" ? "wss:" : "ws:";
    this.ws = new WebSocket(scheme + "//" + location.host + "/party");
    this.ws.onopen = () => { this.onState("open"); for (const m of this.queue.splice(0)) this.send(m); };
    this.ws.onmessage = (e) => {
      let m;
      try { m = JSON.parse(e.data); } catch (_) { return; }
      if (m.type === "ping") return this.send({ type: "pong", t: m.t });
      this.onMessage(m);
    };
    this.ws.onclose = (e) => this.onState("closed", e);
  }
  send(m) {
    m.v = 1;
    if (this.ws.readyState === WebSocket.OPEN) this.ws.send(JSON.stringify(m));
    else this.queue.push(m);
  }
}

function answerButtons(container, choices, onPick, withText) {
  container.innerHTML = "";
  container.classList.toggle("two", choices.length === 2);
  choices.forEach((text, i) => {
    const b = document.createElement("button");
    b.className = "answer";
    b.dataset.i = String(i);
    b.type = "button";
    const shape = document.createElement("span");
    shape.className = "shape";
    shape.setAttribute("aria-hidden", "true");
    const letter = document.createElement("span");
    letter.className = "letter";
    letter.textContent = withText ? LETTERS[i] + "  " + text : LETTERS[i];
    b.append(shape, letter);
    b.setAttribute("aria-label", LETTERS[i] + ": " + text);
    if (onPick) b.addEventListener("click", () => onPick(i));
    else b.tabIndex = -1;
    container.append(b);
  });
}

// A countdown shown from the server's remaining time; the server alone decides when it ends.
class Countdown {
  constructor(el) { this.el = el; this.timer = 0; }
  start(ms) {
    this.stop();
    const end = performance.now() + ms;
    const tick = () => {
      const left = Math.max(0, Math.ceil((end - performance.now()) / 1000));
      this.el.textContent = left + "''";
      this.el.classList.toggle("low", left <= 5);
      if (left > 0) this.timer = setTimeout(tick, 200);
    };
    tick();
  }
  stop() { clearTimeout(this.timer); }
}

// ---- The phone ------------------------------------------------------------------------
function JoinPage() {
  const params = new URLSearchParams(location.search);
  if (params.get("room")) $("code").value = params.get("room").toUpperCase();
  const saved = JSON.parse(sessionStorage.getItem("trivium-party") || "null");
  let me = null, question = null, chosen = -1, retry = 0, ended = false;
  const countdown = new Countdown($("timer"));

  const conn = new Connection(onMessage, (state, e) => {
    $("status").textContent = state === "open" ? "" : "Reconnecting…";
    if (state === "closed" && !ended) {
      if (e && e.code >= 4000 && e.code < 5000) return fail(e.reason || "The server refused this page.");
      if (me && retry < 30) {  // a dropped phone comes back within a minute with its token
        retry++;
        setTimeout(() => { conn.open(); conn.send({ type: "rejoin", room: me.room, token: me.token }); }, 2000);
      }
    }
  });
  if (saved && saved.room && (!params.get("room") || params.get("room").toUpperCase() === saved.room)) {
    me = saved;
    conn.send({ type: "rejoin", room: saved.room, token: saved.token });
  }

  function fail(text) {
    ended = true;
    $("ended-text").textContent = text;
    show("ended");
    say(text);
  }
  $("join-form").addEventListener("submit", (e) => {
    e.preventDefault();
    $("join-error").hidden = true;
    conn.send({ type: "join", room: $("code").value, name: $("name").value });
  });
  function pick(i) {
    if (!question || chosen >= 0) return;
    chosen = i;
    conn.send({ type: "answer", question: question.question, choice: i });
  }
  document.addEventListener("keydown", (e) => {
    if ($("answer").hidden || e.target.tagName === "INPUT") return;
    const i = "1234".indexOf(e.key) >= 0 ? "1234".indexOf(e.key) : "abcd".indexOf(e.key.toLowerCase());
    if (i >= 0 && question && i < question.choices.length) pick(i);
  });

  function onMessage(m) {
    switch (m.type) {
      case "joined":
        retry = 0;
        me = { room: m.room, token: m.token, name: m.name, player: m.player };
        sessionStorage.setItem("trivium-party", JSON.stringify(me));
        $("me").textContent = m.name;
        if ($("lobby").hidden && $("answer").hidden) show("lobby");
        say("You are in, " + m.name + ". Waiting for the host to start.");
        break;
      case "lobby":
        $("count").textContent = m.count === 1 ? "1 player is in" : m.count + " players are in";
        break;
      case "question":
        question = m;
        chosen = m.locked !== undefined ? m.locked : -1;
        $("q-number").textContent = "Question " + (m.question + 1) + " / " + m.count;
        $("q-text").textContent = m.text;
        answerButtons($("buttons"), m.choices, pick, false);
        if (chosen >= 0) lock(chosen);
        countdown.start(m.remainingMs);
        show("answer");
        say("Question " + (m.question + 1) + ". " + m.text + " " + m.choices.map((c, i) => LETTERS[i] + ", " + c).join(". "));
        break;
      case "locked":
        lock(m.choice);
        break;
      case "result": {
        countdown.stop();
        const right = m.choice === m.correct, answered = m.choice !== undefined;
        $("result-mark").textContent = right ? "\u2713" : answered ? "\u2717" : "\u2014";
        $("result-title").textContent = right ? "Right! +" + m.points : answered ? "Wrong" : "No answer";
        $("result-answer").textContent = "The answer was " + LETTERS[m.correct] + ": " + question.choices[m.correct];
        $("result-score").textContent = m.score + " points · " + ordinal(m.place) + " of " + m.players;
        show("result");
        say($("result-title").textContent + ". " + $("result-answer").textContent + ". " + $("result-score").textContent);
        break;
      }
      case "paused": countdown.stop(); $("status").textContent = "Paused by the host"; break;
      case "resumed": $("status").textContent = ""; break;
      case "podium":
        $("final-place").textContent = ordinal(m.place);
        $("final-score").textContent = m.score + " points, " + m.right + " of " + m.questions + " right";
        show("final");
        ended = true;
        sessionStorage.removeItem("trivium-party");
        say("The game is over. You came " + ordinal(m.place) + " with " + m.score + " points.");
        break;
      case "closed":
        sessionStorage.removeItem("trivium-party");
        if (ended) break;  // the podium stays up when the host leaves after it
        fail(CLOSED[m.reason] || "The room has ended.");
        break;
      case "error":
        if (m.code === "unknown-player" || m.code === "removed") {
          sessionStorage.removeItem("trivium-party");
          me = null;
          show("join");
        }
        if (!$("join").hidden || m.code === "unknown-player") {
          $("join-error").textContent = ERRORS[m.code] || "That did not work (" + m.code + ").";
          if (m.code === "slow-down") $("join-error").textContent += " (" + Math.ceil(m.retryMs / 1000) + " s)";
          $("join-error").hidden = false;
          say($("join-error").textContent);
        } else if (m.code === "too-late") {
          $("status").textContent = ERRORS[m.code];
        }
        break;
    }
  }
  function lock(i) {
    chosen = i;
    for (const b of $("buttons").children) {
      b.disabled = true;
      b.classList.toggle("chosen", Number(b.dataset.i) === i);
      b.classList.toggle("dim", Number(b.dataset.i) !== i);
    }
    $("locked").hidden = false;
    $("locked").textContent = "Locked in: " + LETTERS[i];
    say("Locked in " + LETTERS[i]);
  }
  show(me ? "lobby" : "join");
}

// ---- The host's screen -----------------------------------------------------------------
function HostPage() {
  let room = null, question = null, players = [];
  const countdown = new Countdown($("h-timer"));
  const conn = new Connection(onMessage, (state, e) => {
    $("status").textContent = state === "open" ? "" : "Disconnected";
    if (state === "closed") {
      $("ended-text").textContent = (e && e.reason) || "The connection to the party server was lost.";
      show("ended");
    }
  });
  conn.send({ type: "categories" });

  $("setup-form").addEventListener("submit", (e) => {
    e.preventDefault();
    const categories = [...document.querySelectorAll("#categories input:checked")].map((c) => c.value);
    conn.send({ type: "host", categories, daily: $("daily").checked, questions: Number($("questions").value),
                seconds: Number($("seconds").value) });
  });
  $("daily").addEventListener("change", () => {
    for (const c of document.querySelectorAll("#categories input")) c.disabled = $("daily").checked;
  });
  $("start").addEventListener("click", () => conn.send({ type: "start" }));
  for (const id of ["skip", "skip2"]) $(id).addEventListener("click", () => conn.send({ type: "skip" }));
  $("pause").addEventListener("click", () => {
    const paused = $("pause").dataset.paused === "1";
    conn.send({ type: paused ? "resume" : "pause" });
  });
  $("end").addEventListener("click", () => conn.send({ type: "end" }));
  document.addEventListener("keydown", (e) => {
    if (e.target.tagName === "INPUT" || e.target.tagName === "SELECT") return;
    if (e.key === "Enter" && !$("lobby").hidden && !$("start").disabled) conn.send({ type: "start" });
    if ((e.key === "n" || e.key === "ArrowRight") && ($("h-question").hidden === false || $("reveal").hidden === false)) conn.send({ type: "skip" });
    if (e.key === "p" && !$("h-question").hidden) $("pause").click();
  });

  function onMessage(m) {
    switch (m.type) {
      case "categories":
        $("categories").innerHTML = "";
        for (const name of m.categories) {
          const l = document.createElement("label");
          const c = document.createElement("input");
          c.type = "checkbox"; c.value = name; c.checked = true;
          l.append(c, document.createTextNode(name));
          $("categories").append(l);
        }
        break;
      case "room":
        room = m;
        $("room-code").textContent = m.room;
        $("join-address").textContent = m.join;
        $("qr").src = m.qr;
        show("lobby");
        break;
      case "lobby":
        players = m.players;
        $("names").innerHTML = "";
        for (const p of m.players) {
          const li = document.createElement("li");
          li.classList.toggle("away", !p.connected);
          li.append(document.createTextNode(p.name));
          const x = document.createElement("button");
          x.textContent = "\u00D7";
          x.setAttribute("aria-label", "Remove " + p.name);
          x.addEventListener("click", () => conn.send({ type: "remove", player: p.player }));
          li.append(x);
          $("names").append(li);
        }
        $("lobby-count").textContent = m.players.length === 1 ? "1 player" : m.players.length + " players";
        $("start").disabled = m.players.length === 0;
        break;
      case "question":
        question = m;
        $("h-number").textContent = "Question " + (m.question + 1) + " / " + m.count + " · " + m.category;
        $("h-text").textContent = m.text;
        answerButtons($("h-answers"), m.choices, null, true);
        $("h-answered").textContent = "0 answered";
        $("pause").dataset.paused = "0";
        $("pause").textContent = "Pause";
        countdown.start(m.remainingMs);
        show("h-question");
        break;
      case "answered":
        $("h-answered").textContent = m.count + " answered";
        break;
      case "paused":
        countdown.stop();
        $("pause").dataset.paused = "1";
        $("pause").textContent = "Resume";
        break;
      case "reveal": {
        countdown.stop();
        $("r-text").textContent = question.text;
        answerButtons($("r-answers"), question.choices, null, true);
        for (const b of $("r-answers").children) {
          const right = Number(b.dataset.i) === m.correct;
          b.classList.add(right ? "right" : "dim");
        }
        const most = Math.max(1, ...m.counts);
        $("bars").innerHTML = "";
        m.counts.forEach((n, i) => {
          const bar = document.createElement("div");
          bar.style.height = (36 + 124 * n / most) + "px";
          bar.style.background = getComputedStyle(document.documentElement).getPropertyValue("--" + "abcd"[i]);
          bar.textContent = LETTERS[i] + " " + n;
          $("bars").append(bar);
        });
        table($("top"), m.top.map((t, i) => [String(i + 1), t.name, String(t.score)]));
        $("skip2").textContent = m.last ? "Show the podium" : "Next question";
        show("reveal");
        break;
      }
      case "podium": {
        const t = m.table;
        const slot = (cls, e) => { $(cls).textContent = e ? e.name + "\n" + e.score : ""; $(cls).hidden = !e; };
        slot("p1", t[0]); slot("p2", t[1]); slot("p3", t[2]);
        table($("full"), t.map((e) => [String(e.place), e.name, String(e.score), e.right + " right"]));
        show("h-podium");
        break;
      }
      case "error":
        $("host-error").textContent = ERRORS[m.code] || m.code;
        $("host-error").hidden = false;
        setTimeout(() => { $("host-error").hidden = true; }, 4000);
        break;
    }
  }
  function table(el, rows) {
    el.innerHTML = "";
    for (const r of rows) {
      const tr = document.createElement("tr");
      r.forEach((cell, i) => { const td = document.createElement("td"); td.textContent = cell; if (i === 0 || i === 2) td.className = "n"; tr.append(td); });
      el.append(tr);
    }
  }
  show("setup");
}

if (document.body.dataset.page === "join") JoinPage();
if (document.body.dataset.page === "host") HostPage();

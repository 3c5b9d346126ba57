// The scene: component lifecycle, destruction, layout, lookups, operations by name and
// the text field, on the simulation host.
#include <gtest/gtest.h>

#include "lifecycle_probe.h"
#include "support/sim/sim_host.h"

namespace trivium {
namespace {

using sim::SimHost;
using testing::Journal;
using testing::LifecycleProbe;

// A scene is built first and begun later: elements and probes are added while owned holds it, then
// Begin hands it to the host. The probes report into journal, which the tests compare with the
// expected order.
struct Tree {
  Journal journal;  // outlives the host, whose scene writes into it as it ends
  SimHost sim;
  std::unique_ptr<Scene> owned = std::make_unique<Scene>(sim.GetHost());
  // Stays usable after Begin, because moving the unique_ptr changes the owner and not the address
  // of the scene.
  Scene* scene = owned.get();

  LifecycleProbe& Probe(Element& e) { return e.Add<LifecycleProbe>(&journal); }
  // Leaves owned empty, so it can be used once per tree. Awake and OnEnable run inside this call,
  // Start only at the next Step.
  Scene& Begin() { return sim.Adopt(std::move(owned)); }
  // Returns the entries and empties the journal, so each expectation covers only what happened
  // since the previous Take.
  Journal Take() { return std::exchange(journal, {}); }
};

TEST(SceneLifecycle, everyComponentAwakesBeforeAnyIsEnabledAndOnlyShownOnesAreEnabled) {
  Tree t;
  Element& a = t.scene->Root().AddChild("A");
  Element& hidden = a.AddChild("Hidden");
  Element& b = t.scene->Root().AddChild("B");
  t.Probe(a);
  t.Probe(hidden);
  t.Probe(b);
  hidden.SetActive(false);
  t.Begin();
  // Awake goes through the tree depth first, so Hidden, a child of A, comes before B. It awakes
  // although it is not shown, but gets neither OnEnable nor Start.
  EXPECT_EQ(t.Take(), (Journal{"Awake A", "Awake Hidden", "Awake B", "OnEnable A", "OnEnable B"}));
  t.sim.Step();
  EXPECT_EQ(t.Take(), (Journal{"Start A", "Start B"}));
}

TEST(SceneLifecycle, setActiveNotifiesOnlyComponentsWhoseShownStateChanges) {
  Tree t;
  Element& parent = t.scene->Root().AddChild("Parent");
  Element& child = parent.AddChild("Child");
  Element& off = parent.AddChild("Off");
  t.Probe(parent);
  t.Probe(child);
  t.Probe(off);
  off.SetActive(false);
  t.Begin();
  t.sim.Step();
  // Drops the entries from the start of the scene, so the next Take shows only the effect of
  // SetActive.
  t.Take();

  parent.SetActive(false);
  EXPECT_EQ(t.Take(), (Journal{"OnDisable Parent", "OnDisable Child"}));
  parent.SetActive(false);
  off.SetActive(true);  // its parent is still hidden: nothing changes for it yet
  EXPECT_EQ(t.Take(), Journal{});
  parent.SetActive(true);
  // Off was switched on while its parent was hidden; that choice was kept and takes effect now,
  // together with the parent.
  EXPECT_EQ(t.Take(), (Journal{"OnEnable Parent", "OnEnable Child", "OnEnable Off"}));
  t.sim.Step();
  EXPECT_EQ(t.Take(), Journal{"Start Off"}) << "only the one that never started";
}

TEST(SceneLifecycle, aComponentShownAndHiddenAgainBeforeTheNextFrameDoesNotStart) {
  Tree t;
  Element& late = t.scene->Root().AddChild("Late");
  auto& probe = t.Probe(late);
  late.SetActive(false);
  t.Begin();
  t.sim.Step();
  late.SetActive(true);
  late.SetActive(false);
  // Being shown for a moment between two frames is not enough: what counts is whether the
  // component is shown when the frame runs its starts.
  t.sim.Step();
  EXPECT_FALSE(probe.Started());
  late.SetActive(true);
  t.sim.Step();
  EXPECT_TRUE(probe.Started());
  EXPECT_EQ(probe.updates, 1) << "Start came before its first Update, in the same frame";
}

TEST(SceneLifecycle, startsRunInSceneOrderAndAComponentShownDuringUpdateStartsNextFrame) {
  Tree t;
  Element& first = t.scene->Root().AddChild("First");
  Element& second = t.scene->Root().AddChild("Second");
  Element& driver = t.scene->Root().AddChild("Driver");
  auto& p1 = t.Probe(first);
  t.Probe(second);
  auto& d = t.Probe(driver);
  first.SetActive(false);
  second.SetActive(false);
  t.Begin();
  t.sim.Step();
  t.Take();
  d.onUpdate = [&] {
    // The first Step has already used update 1, and this callback acts in update 2 only. Without
    // the test it would act again in later frames.
    if (d.updates != 2) return;
    second.SetActive(true);  // shown first...
    first.SetActive(true);   // ...but earlier in the scene
  };
  t.sim.Step();
  // OnEnable comes at once, in the order of the calls. Start waits for the next frame and follows
  // the order of the scene, so First then comes before Second.
  EXPECT_EQ(t.Take(), (Journal{"OnEnable Second", "OnEnable First"}));
  EXPECT_EQ(p1.updates, 0) << "no Update before Start";
  t.sim.Step();
  EXPECT_EQ(t.Take(), (Journal{"Start First", "Start Second"}));
  EXPECT_EQ(p1.updates, 1);
}

TEST(SceneLifecycle, destroyingASubtreeDisablesAndDestroysItNowAndFreesItAtTheEndOfTheFrame) {
  Tree t;
  Element& panel = t.scene->Root().AddChild("Panel");
  Element& inner = panel.AddChild("Inner");
  Element& asleep = panel.AddChild("Asleep");
  auto& probe = t.Probe(panel);
  t.Probe(inner);
  t.Probe(asleep);
  asleep.SetActive(false);
  Scene& scene = t.Begin();
  t.sim.Step();
  t.Take();

  ComponentRef<LifecycleProbe> ref(&probe);
  // A weak pointer, so that holding the token does not itself keep it alive. At the end it may be
  // expired or hold false; both mean that the component is gone.
  std::weak_ptr<bool> token = probe.AliveToken();
  scene.Destroy(panel);
  // All the OnDisable calls come before the first OnDestroy. Asleep was hidden and so was not
  // enabled, which is why it has only an OnDestroy.
  EXPECT_EQ(t.Take(),
            (Journal{"OnDisable Panel", "OnDisable Inner", "OnDestroy Panel", "OnDestroy Inner", "OnDestroy Asleep"}));
  EXPECT_FALSE(ref);
  // Reading the probe is still allowed here, because its memory is freed only by the Step below.
  // After that Step, panel, inner and probe must not be used.
  EXPECT_TRUE(probe.Destroyed());
  EXPECT_EQ(scene.Find("Panel"), nullptr);
  EXPECT_EQ(scene.Find("/Panel/Inner"), nullptr);
  EXPECT_EQ(scene.Root().ChildCount(), 1u) << "still in memory until the frame ends";
  scene.Destroy(panel);  // twice is harmless
  scene.Destroy(inner);
  EXPECT_EQ(t.Take(), Journal{});
  t.sim.Step();
  EXPECT_EQ(scene.Root().ChildCount(), 0u);
  EXPECT_TRUE(token.expired() || !*token.lock());
}

TEST(SceneLifecycle, theSceneEndingDestroysEveryComponentShownOrNot) {
  Tree t;
  Element& shown = t.scene->Root().AddChild("Shown");
  Element& hidden = t.scene->Root().AddChild("Hidden");
  t.Probe(shown);
  t.Probe(hidden);
  hidden.SetActive(false);
  t.Begin();
  t.sim.Step();
  t.Take();
  t.sim.Adopt(std::make_unique<Scene>(t.sim.GetHost()));  // the old scene ends
  EXPECT_EQ(t.Take(), (Journal{"OnDisable Shown", "OnDestroy Shown", "OnDestroy Hidden"}));
}

TEST(SceneLayout, rectanglesFollowAnchorsPivotPositionSizeAndScales) {
  struct Case {
    const char* what;
    // The five pairs are, in order, the lower and upper anchor, the pivot, the position and the
    // size. Anchors are fractions of the parent with y pointing up, so {0, 1} is the top-left
    // corner.
    RectLayout layout;
    Vec3 scale;
    // Measured in pixels from the top-left corner of the screen with y pointing down, so a layout
    // position of -60 from the top becomes y = 60.
    ScreenRect expected;
  };
  // The size is added to the span between the anchors. Centred: x = (1080 - 200) / 2 = 440 and y =
  // (1920 - 100) / 2 = 910. With margins, 1080 - 80 = 1000 wide, which leaves 40 on each side.
  // Scaling keeps the pivot still: a width of 200 at 0.5 is 100, so x = 540 - 50 = 490.
  const Case cases[] = {
      {"stretched over the screen", {}, {1, 1, 1}, {0, 0, 1080, 1920}},
      {"centred, fixed size",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
       {1, 1, 1},
       {440, 910, 200, 100}},
      {"moved up (y up)",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 100}, {200, 100}},
       {1, 1, 1},
       {450, 810, 200, 100}},
      {"a box from the top-left", {{0, 1}, {0, 1}, {0, 1}, {40, -60}, {300, 200}}, {1, 1, 1}, {40, 60, 300, 200}},
      {"a top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 240}}, {1, 1, 1}, {0, 0, 1080, 240}},
      {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80}}, {1, 1, 1}, {40, 40, 1000, 1840}},
      {"bottom-right corner pivot", {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 50}}, {1, 1, 1}, {960, 1850, 100, 50}},
      {"scaled about a centre pivot",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
       {0.5f, 2, 1},
       {490, 860, 100, 200}},
      {"scaled about a top-left pivot",
       {{0, 1}, {0, 1}, {0, 1}, {40, -60}, {300, 200}},
       {0.5f, 0.5f, 1},
       {40, 60, 150, 100}},
      {"at zero scale", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {0, 0, 1}, {540, 960, 0, 0}},
  };
  for (const Case& c : cases) {
    Tree t;
    Element& e = t.scene->Root().AddChild("E");
    e.layout = c.layout;
    e.scale = c.scale;
    // The rectangle is available before the scene has begun; it needs only the layouts, the scales
    // and the size of the screen.
    const ScreenRect r = e.WorldRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.what;
    EXPECT_NEAR(r.w, c.expected.w, 1e-3) << c.what;
    EXPECT_NEAR(r.h, c.expected.h, 1e-3) << c.what;
  }
}

TEST(SceneLayout, aParentsScaleAppliesAboutItsPivotToItsChildren) {
  Tree t;
  EXPECT_NEAR(t.scene->Root().WorldRect().w, 1080, 1e-3);
  Element& panel = t.scene->Root().AddChild("Panel");  // the whole screen, pivot at its centre
  Element& child = panel.AddChild("Child");
  child.layout = RectLayout{{0, 1}, {0, 1}, {0, 1}, {0, 0}, {540, 960}};  // the top-left quarter
  // Halved about the centre (540, 960), the panel covers x from 270 to 810 and y from 480 to 1440.
  // The child keeps its place in the panel's top-left quarter, so it starts at (270, 480) and
  // measures 270 by 480.
  panel.scale = Vec3{0.5f, 0.5f, 1};
  const ScreenRect r = child.WorldRect();
  EXPECT_NEAR(r.x, 270, 1e-3);
  EXPECT_NEAR(r.y, 480, 1e-3);
  EXPECT_NEAR(r.w, 270, 1e-3);
  EXPECT_NEAR(r.h, 480, 1e-3);
  const ScreenRect unscaled = child.UnscaledWorldRect();  // its own scale left out, which is 1 here
  EXPECT_NEAR(unscaled.w, 270, 1e-3);
  child.scale = Vec3{2, 2, 1};
  // The child's own factor of 2 doubles 270 to 540, while the unscaled rectangle keeps the
  // parent's factor only. The combined scale is 0.5 * 2 = 1.
  EXPECT_NEAR(child.WorldRect().w, 540, 1e-3);
  EXPECT_NEAR(child.UnscaledWorldRect().w, 270, 1e-3);
  EXPECT_EQ(child.WorldScale(), (Vec2{1, 1}));
}

TEST(SceneLookup, findTakesAPathFromTheRootOrANameUniqueInTheScene) {
  Tree t;
  Element& menu = t.scene->Root().AddChild("Menu");
  Element& home = menu.AddChild("Home");
  Element& play = home.AddChild("Play");
  menu.AddChild("Settings").AddChild("Back");
  home.AddChild("Back");
  EXPECT_EQ(t.scene->Find("/Menu/Home/Play"), &play);
  EXPECT_EQ(t.scene->Find("Play"), &play);
  // Without a leading slash a path may begin below the root, here at Home.
  EXPECT_EQ(t.scene->Find("Home/Play"), &play);
  EXPECT_EQ(t.scene->Find("/"), &t.scene->Root());
  EXPECT_EQ(play.Path(), "/Menu/Home/Play");
  // Two elements have this name, and Find returns null instead of picking one of them.
  // FindAllNamed is the way to get both.
  EXPECT_EQ(t.scene->Find("Back"), nullptr) << "ambiguous";
  EXPECT_EQ(t.scene->FindAllNamed("Back").size(), 2u);
  EXPECT_EQ(t.scene->Find("/Menu/Nothing"), nullptr);
  // An empty step between two slashes is not skipped, so the path matches nothing.
  EXPECT_EQ(t.scene->Find("/Menu//Home"), nullptr);
  EXPECT_EQ(t.scene->Find(""), nullptr);
}

// Two probes and a button, as a scene file would bind them.
struct Wired : Tree {
  // On the element added first, so it answers any operation that names no kind; second is there to
  // show that it is not called as well.
  LifecycleProbe* first = nullptr;
  LifecycleProbe* second = nullptr;
  Wired() {
    first = &t().Probe(scene->Root().AddChild("One"));
    second = &t().Probe(scene->Root().AddChild("Two"));
  }
  Tree& t() { return *this; }
  Button& AddButton(const std::string& name, std::vector<ButtonBinding> bindings, Element* parent = nullptr) {
    Element& e = (parent ? *parent : scene->Root()).AddChild(name);
    // Root buttons are stacked 100 units apart and are 50 high, so they do not overlap. The count
    // includes the new button: after One and Two, the first sits 300 below the top and the next
    // 400.
    e.layout =
        RectLayout{{0, 1}, {0, 1}, {0, 1}, {0, -static_cast<float>(100 * scene->Root().ChildCount())}, {100, 50}};
    e.Add<Picture>();
    Button& b = e.Add<Button>();
    b.onClick = std::move(bindings);
    return b;
  }
};

TEST(SceneOperations, aBindingCallsTheFirstComponentThatOffersItOrTheKindItNames) {
  Wired w;
  w.Begin();
  EXPECT_TRUE(w.scene->Invoke({"", "Ping", {}}));
  EXPECT_EQ(w.first->pings, 1);
  EXPECT_EQ(w.second->pings, 0);
  EXPECT_TRUE(w.scene->Invoke({"", "Pick", 2}));
  EXPECT_EQ(w.first->picked, std::vector<int>{2});
  EXPECT_TRUE(w.scene->Invoke({"", "SetLevel", 3})) << "a whole number fits a float operation";
  EXPECT_FLOAT_EQ(w.first->level, 3);
  EXPECT_TRUE(w.scene->Invoke({"", "Rename", std::string("Ada")}));
  EXPECT_EQ(w.first->renamed, "Ada");

  // Emptied so that the count below covers the five refused calls, one line each.
  w.sim.log.Clear();
  EXPECT_FALSE(w.scene->Invoke({"", "Pick", std::string("two")}));
  // Ping takes no argument, so giving one is refused, just as a fraction is for the whole number
  // that Pick expects.
  EXPECT_FALSE(w.scene->Invoke({"", "Ping", 1}));
  EXPECT_FALSE(w.scene->Invoke({"", "Pick", 1.5f}));
  EXPECT_FALSE(w.scene->Invoke({"", "Nothing", {}}));
  EXPECT_FALSE(w.scene->Invoke({"Label", "Ping", {}})) << "no Label offers it";
  EXPECT_EQ(w.sim.log.Lines().size(), 5u);
  // A refused call has no effect: the values are still those of the accepted calls above.
  EXPECT_EQ(w.first->picked, std::vector<int>{2});
  EXPECT_EQ(w.first->pings, 1);
}

TEST(SceneOperations, aClickRunsTheBindingsInOrderThenTheListeners) {
  Wired w;
  Button& b = w.AddButton("B", {{"", "Pick", 1}, {"", "Pick", 2}});
  w.Begin();
  std::vector<int> seen;
  // The listener copies what has been picked when it runs. Finding both 1 and 2 there proves that
  // all the bindings ran before it.
  const int id = b.AddListener([&] { seen = w.first->picked; });
  b.Click();
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  b.RemoveListener(id);
  seen.clear();
  b.Click();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(w.first->picked, (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(ButtonBinding({"Demo2NativeShare", "ShareQuestion", {}}).Describe(), "Demo2NativeShare.ShareQuestion");
  EXPECT_EQ(ButtonBinding({"", "Answers", 2}).Describe(), "Answers(2)");
  EXPECT_EQ(ButtonBinding({"", "URL", std::string("https://example.org")}).Describe(), "URL(https://example.org)");
}

TEST(SceneOperations, theButtonForAnOperationIsTheOneShownOnScreen) {
  Wired w;
  w.AddButton("A0", {{"", "Pick", 0}});
  w.AddButton("A1", {{"", "Pick", 1}});
  Element& copy = w.scene->Root().AddChild("Copy");
  // Makes everything below Copy count as not on screen, so A1Copy, bound to the same operation and
  // argument as A1, cannot make the search ambiguous.
  copy.SetOffscreen(true);
  w.AddButton("A1Copy", {{"", "Pick", 1}}, &copy);
  Button& hidden = w.AddButton("PingHidden", {{"", "Ping", {}}});
  hidden.GetElement().SetActive(false);
  w.Begin();

  std::string error;
  Button* found = w.scene->FindOperationButton("Pick", OpArg{1}, &error);
  ASSERT_NE(found, nullptr) << error;
  EXPECT_EQ(found->GetElement().Name(), "A1");
  // With no argument given, any argument matches, so A0 and A1 both qualify and the search fails
  // instead of choosing one.
  EXPECT_EQ(w.scene->FindOperationButton("Pick", std::nullopt, &error), nullptr);
  EXPECT_EQ(error, "2 buttons on screen call Pick");
  EXPECT_EQ(w.scene->FindOperationButton("Ping", std::nullopt, &error), nullptr);
  EXPECT_EQ(error, "no button on screen calls Ping");
  EXPECT_EQ(w.scene->FindOperationButton("Pick", OpArg{7}, &error), nullptr);
  EXPECT_EQ(error, "no button on screen calls Pick(7)");

  // The "@" form goes through the button on screen for that operation, so the key runs the binding
  // of A1.
  w.scene->keyBindings.push_back({Key::Num2, "@Pick(1)"});
  w.sim.PressKey(Key::Num2);
  EXPECT_EQ(w.first->picked, std::vector<int>{1});
}

// Adds a text field whose end-of-edit binding has no argument of its own; the field's text is
// passed to Rename. The scene is begun in the constructor, so buttons added by a test join a
// running scene.
struct Form : Wired {
  TextInput* field = nullptr;
  Form() {
    Element& e = scene->Root().AddChild("Name");
    // The field covers x from 0 to 500 and y from 1000 to 1100, which the tap tests depend on.
    e.layout = RectLayout{{0, 1}, {0, 1}, {0, 1}, {0, -1000}, {500, 100}};
    field = &e.Add<TextInput>();
    field->onEndEdit = {{"", "Rename", {}}};
    Begin();
  }
};

TEST(TextField, typingKeepsPrintableValidTextUpToTheLimitInCodePoints) {
  struct Case {
    const char* what;
    int maxLength;
    std::string typed;
    std::string kept;
  };
  // A limit of 0 means none. In the invalid case the lone lead byte before "(" is dropped but "("
  // is kept, and the sequence cut short at the end goes too. With a limit of 3, three characters
  // are kept although they take five bytes.
  const Case cases[] = {
      {"plain text", 0, "Ada", "Ada"},
      {"control characters dropped", 0, "A\td\n\ra\x7f", "Ada"},
      {"invalid bytes dropped", 0, "A\xff\xc3(d\xe2\x82", "A(d"},
      {"overlong and surrogate forms dropped", 0, "\xc0\xaf\xed\xa0\x80x", "x"},
      {"a limit counts code points, not bytes", 3, "\xc3\xa9t\xc3\xa9s", "\xc3\xa9t\xc3\xa9"},
      {"four-byte characters count once", 2, "\xf0\x9f\x98\x80\xf0\x9f\x98\x80!", "\xf0\x9f\x98\x80\xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) {
    Form f;
    f.field->maxLength = c.maxLength;
    // Called on the field itself, so this test needs neither focus nor a frame.
    f.field->Type(c.typed);
    EXPECT_EQ(f.field->text, c.kept) << c.what;
  }
}

TEST(TextField, aTapFocusesItTypingFillsItAndEnterHandsTheTextOn) {
  Form f;
  f.sim.Click("Name");
  EXPECT_TRUE(f.field->focused);
  EXPECT_EQ(f.scene->FocusedInput(), f.field);
  f.sim.TypeText("Adaa");
  f.sim.PressKey(Key::Backspace);
  EXPECT_EQ(f.field->text, "Ada");
  f.sim.PressKey(Key::Enter);
  EXPECT_FALSE(f.field->focused);
  EXPECT_EQ(f.first->renamed, "Ada");

  // One character in two bytes: removing a single byte would leave a broken sequence behind.
  f.field->text = "\xc3\xa9";
  f.field->Backspace();
  EXPECT_EQ(f.field->text, "") << "a whole code point goes";
}

TEST(TextField, theArrowKeysMoveTheCaretAndTypingAndBackspaceWorkWhereItStands) {
  // A step is typed text, or a key pressed while the field has the keyboard.
  struct Step {
    std::string typed;
    // Read only when typed is empty, so the default does not matter for text steps.
    Key key = Key::Enter;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::string kept;
  };
  // Trace of the first case: after "Ada" the caret is at the end, Left puts it between "d" and
  // "a", and "x" goes in there, giving "Adxa". In the third case the fourth Left has nowhere to go
  // and is ignored.
  const Case cases[] = {
      {"a letter put in before the last", {{"Ada"}, {"", Key::Left}, {"x"}}, "Adxa"},
      {"a typo mended at the start", {{"Xda"}, {"", Key::Left}, {"", Key::Left}, {"", Key::Backspace}, {"A"}}, "Ada"},
      {"Backspace at the start takes nothing",
       {{"Ada"}, {"", Key::Left}, {"", Key::Left}, {"", Key::Left}, {"", Key::Left}, {"", Key::Backspace}, {"!"}},
       "!Ada"},
      {"Right past the end stays at the end",
       {{"Ad"}, {"", Key::Left}, {"", Key::Right}, {"", Key::Right}, {"a"}},
       "Ada"},
      {"the caret steps over whole characters",
       {{"Zo\xc3\xab"}, {"", Key::Left}, {"", Key::Backspace}, {"e"}},
       "Ze\xc3\xab"},
      {"four-byte characters too",
       {{"\xf0\x9f\x98\x80!"}, {"", Key::Left}, {"", Key::Left}, {"a"}},
       "a\xf0\x9f\x98\x80!"},
  };
  for (const Case& c : cases) {
    Form f;
    // Gives the arrows somewhere to move the key focus to; without another button the check on
    // KeyFocus would prove little.
    f.AddButton("Other", {{"", "Pick", 0}});  // an arrow must not move the key focus away
    f.sim.Click("Name");
    for (const Step& step : c.steps) {
      if (!step.typed.empty()) f.sim.TypeText(step.typed);
      else f.sim.PressKey(step.key);
    }
    EXPECT_EQ(f.field->text, c.kept) << c.what;
    EXPECT_TRUE(f.field->focused) << c.what;
    EXPECT_EQ(f.scene->KeyFocus(), nullptr) << c.what;
  }
}

TEST(TextField, aFieldTakenAgainOrGivenNewTextIsTypedIntoAtItsEnd) {
  Form f;
  f.sim.Click("Name");
  f.sim.TypeText("Ada");
  f.sim.PressKey(Key::Left);
  f.sim.PressKey(Key::Enter);
  // The caret was one step from the end when Enter closed the edit. Taking the field again puts it
  // back at the end, so "!" lands last.
  f.sim.Click("Name");
  f.sim.TypeText("!");
  EXPECT_EQ(f.field->text, "Ada!");
  f.sim.PressKey(Key::Left);
  f.sim.PressKey(Key::Left);
  // After two Lefts the caret stands two characters from the end, but the new text has only one.
  // It is held at the start, so "o" goes before "B" and Backspace then removes that "o".
  f.field->text = "B";  // shorter than the caret's distance from the end
  f.sim.TypeText("o");
  EXPECT_EQ(f.field->text, "oB");
  f.sim.PressKey(Key::Backspace);
  EXPECT_EQ(f.field->text, "B") << "the caret stayed inside the text";
}

TEST(TextField, aTapElsewhereOrHidingTheFieldEndsTheEditSoNothingTypedIsLost) {
  Form f;
  f.sim.Click("Name");
  f.sim.TypeText("Grace");
  // A point outside the field's rectangle, to the right of it and far above.
  f.sim.Tap(1000, 100);
  EXPECT_FALSE(f.field->focused);
  EXPECT_EQ(f.first->renamed, "Grace");

  f.sim.Click("Name");
  f.sim.TypeText(" H");
  // Hiding ends the edit just as Enter does: the focus is cleared and the binding receives the
  // text typed so far.
  f.field->GetElement().SetActive(false);
  EXPECT_EQ(f.scene->FocusedInput(), nullptr);
  EXPECT_EQ(f.first->renamed, "Grace H");
}

TEST(TextField, keysGoToTheFocusedFieldAndNotToTheScenesShortcuts) {
  Form f;
  // The shortcut below presses a button, so one bound to Pick(0) has to be on screen for the key
  // to have any effect.
  f.AddButton("PickA", {{"", "Pick", 0}});
  f.scene->keyBindings.push_back({Key::A, "@Pick(0)"});
  f.sim.Click("Name");
  // The key and the character it types arrive in the same frame. The field takes the character,
  // and the key must not also trigger the shortcut.
  f.sim.Queue(FrameInput{{}, {Key::A}, "a"});
  f.sim.Step();
  EXPECT_EQ(f.field->text, "a");
  EXPECT_TRUE(f.first->picked.empty());
  f.sim.PressKey(Key::Enter);
  // With the edit ended by Enter, the same key reaches the shortcut, so the single 0 below comes
  // from this press and not from the earlier one.
  f.sim.PressKey(Key::A);
  EXPECT_EQ(f.first->picked, std::vector<int>{0});
}

}  // namespace
}  // namespace trivium

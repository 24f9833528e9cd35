/*
 * Turns pointer, wheel and key input into UI events on game objects. Update samples the pointers,
 * cancels held ones that input no longer reports, then raycasts for each sample and runs the
 * press, release, enter/exit and drag steps on the PointerEventData kept for that pointer id.
 * Wheel and keyboard follow, with key handling going to the selected object. Handlers may disable
 * the system during dispatch, so Process checks for that between steps, and Update releases held
 * pointers only after Process has returned.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/StandaloneInputModule.h"

namespace engine {

namespace {

// Enabled event systems in the order they were enabled; each removes itself when disabled,
// so a torn-down engine leaves nothing behind.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> list;
    return list;
}

// Canvases that draw on their own, with the order the pipeline draws them in.
struct DrawRoot {
    Canvas* canvas;
    // True when the canvas has no target camera.
    bool overlay;
    float cameraDepth;
    int sortingOrder;
    // Position in the canvas registry; being unique, it settles ties between otherwise equal
    // canvases.
    size_t index;
};

struct Candidate {
    Graphic* graphic;
    int drawIndex;
};

// Walks parents before children, as Canvas::DrawNode does, so a higher drawIndex means drawn later
// and thus on top. Disabled graphics are numbered too; RaycastAll filters them out.
void CollectGraphics(GameObject& go, const Canvas* root, std::vector<Candidate>& out, int& drawIndex) {
    if (!go.activeInHierarchy()) return;
    if (auto* c = go.GetComponent<Canvas>(); c && c != root && c->isActiveAndEnabled() && c->drawingCanvas() == c)
        return;  // a nested canvas sorting on its own is its own draw root
    for (auto* g : go.GetComponents<Graphic>()) out.push_back({g, drawIndex++});
    for (auto& child : go.children()) CollectGraphics(*child, root, out, drawIndex);
}

}  // namespace

// When several systems are enabled in the current world, the one enabled first wins.
EventSystem* EventSystem::current() {
    World* world = World::CurrentOrNull();
    for (auto* es : Enabled())
        if (&es->world() == world) return es;
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    if (current() != this) Log::Warning("EventSystem '{}': another event system is already current", name());
    if (Gestures* gestures = Gestures::Current()) {
        // The lambda looks up the current system on each call instead of capturing this one, so it
        // still works after another system takes over.
        gestures->SetUiHitTest([](Vec2 screenPos) {
            EventSystem* es = EventSystem::current();
            return es && es->IsPointerOverGameObject(screenPos);
        });
    }
}

void EventSystem::OnDisable() {
    // A handler that disables us mid-dispatch: Update releases the pointers when it unwinds.
    if (!processing_) ReleaseAllPointers();
    auto& list = Enabled();
    std::erase(list, this);
    // This system has already left the list, so the hit test is dropped only if no other enabled
    // system serves the current world.
    if (current() == nullptr)
        if (Gestures* gestures = Gestures::Current()) gestures->SetUiHitTest(nullptr);
}

// Hits are ordered from top to bottom, so the front one is the object that pointer events go to.
std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPos) const {
    std::vector<DrawRoot> roots;
    auto canvases = Canvas::AllCanvases();
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        // A nested canvas without its own sorting is covered when CollectGraphics walks the canvas
        // that draws it.
        if (!c->isActiveAndEnabled() || c->drawingCanvas() != c) continue;
        const Camera* cam = c->targetCamera();
        roots.push_back({c, cam == nullptr, cam ? cam->depth() : 0.f, c->sortingOrder(), i});
    }
    // Top-most first: overlays over camera canvases, then camera depth, sorting order, and
    // the later canvas over the earlier one.
    std::sort(roots.begin(), roots.end(), [](const DrawRoot& a, const DrawRoot& b) {
        // Comparing with > sorts in descending order, and true ranks above false: an overlay with
        // sorting order 0 comes before a camera canvas with order 10.
        return std::tie(a.overlay, a.cameraDepth, a.sortingOrder, a.index) >
               std::tie(b.overlay, b.cameraDepth, b.sortingOrder, b.index);
    });

    std::vector<RaycastResult> hits;
    std::vector<Candidate> graphics;
    for (auto& root : roots) {
        graphics.clear();
        int drawIndex = 0;
        CollectGraphics(root.canvas->gameObject(), root.canvas, graphics, drawIndex);
        // Reversed draw order puts the last drawn graphic, the one on top, first.
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic* g = it->graphic;
            if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
            bool hit = false;
            Guarded("EventSystem raycast", [&] { hit = g->Raycast(screenPos); });
            if (!hit) continue;
            hits.push_back({Ref<GameObject>(&g->gameObject()), Ref<Graphic>(g), root.sortingOrder, it->drawIndex,
                            screenPos});
        }
    }
    return hits;
}

bool EventSystem::IsPointerOverGameObject(Vec2 screenPos) const { return !RaycastAll(screenPos).empty(); }

// The result points into pointers_, so it is valid only until that pointer is released or
// cancelled.
const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // Keeps OnSelect and OnDeselect handlers from nesting another change inside this one.
    if (selecting_) {
        Log::Error("EventSystem: selection changed while it was already changing; ignored");
        return;
    }
    if (go == selected_.get()) return;
    selecting_ = true;
    GameObject* old = selected_.get();
    // Stored before the callbacks, so both handlers already see the new selection.
    selected_ = go;
    ui_events::Execute<IDeselectHandler>(old, "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
    ui_events::Execute<ISelectHandler>(go, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

std::vector<EventSystem::PointerSample> EventSystem::SamplePointers() const {
    std::vector<PointerSample> out;
    // Relies on Update having returned early when there is no current Input.
    for (const auto& p : Input::Current()->pointers())
        out.push_back({p.id, p.position, p.down, p.up});
    return out;
}

void EventSystem::ReleaseAllPointers() {
    // The entries are moved out first, so handlers run by CancelPointer find an empty map and
    // cannot disturb the one being looped over.
    auto held = std::move(pointers_);
    pointers_.clear();
    for (auto& [id, data] : held) CancelPointer(data);
}

void EventSystem::Update() {
    if (!Input::Current()) return;
    // While this is set, OnDisable leaves pointers_ alone; ProcessPointer holds a reference into
    // the map, which would dangle if the map were emptied under it.
    processing_ = true;
    Process();
    processing_ = false;
    if (!isActiveAndEnabled()) ReleaseAllPointers();
}

void EventSystem::Process() {
    auto samples = SamplePointers();
    // A pointer we still hold that the input no longer reports was lost (focus, reset).
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool reported = std::any_of(samples.begin(), samples.end(), [&](auto& s) { return s.id == it->first; });
        if (!reported) {
            CancelPointer(it->second);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& s : samples) {
        // A handler for the previous pointer may have disabled the system.
        if (!isActiveAndEnabled()) return;
        ProcessPointer(s);
    }
    if (!isActiveAndEnabled()) return;
    ProcessScroll();
    ProcessKeyboard();
}

void EventSystem::ProcessPointer(const PointerSample& sample) {
    // An existing entry is kept as it is, so press and drag state carries over between frames. A
    // fresh pointer has no earlier position, hence the zero delta.
    auto [it, fresh] = pointers_.try_emplace(sample.id);
    PointerEventData& data = it->second;
    data.pointerId = sample.id;
    data.delta = fresh ? Vec2{} : sample.position - data.position;
    data.position = sample.position;
    data.scrollDelta = {};
    auto hits = RaycastAll(sample.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* hit = data.pointerCurrentRaycast.gameObject.get();

    // Press comes before release, so a sample that carries both can still produce a click.
    if (sample.pressed) ProcessPress(data, hit);
    if (sample.released) {
        ProcessRelease(data, hit);
        // The entry is erased next, so the hovered chain gets its OnPointerExit now or not at all.
        HandleEnterExit(data, nullptr);
        pointers_.erase(it);
        return;
    }
    HandleEnterExit(data, hit);
    ProcessDrag(data);
}

void EventSystem::ProcessPress(PointerEventData& data, GameObject* hit) {
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.used = false;

    // Must come before OnPointerDown: a handler that selects its object there would otherwise have
    // the selection cleared again.
    DeselectIfSelectionChanged(hit);
    HandleEnterExit(data, hit);
    GameObject* pressed = ui_events::ExecuteHierarchy<IPointerDownHandler>(
        hit, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // If nothing took OnPointerDown, the click handler holds the press, because EndPress clicks
    // only when the pressed object is also the click handler.
    if (!pressed) pressed = ui_events::GetEventHandler<IPointerClickHandler>(hit);

    const float now = world().time().realtimeSinceStartup();
    if (pressed && pressed == data.pointerPress.get() && now - data.clickTime < 0.3f)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;

    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    // Looked up apart from the press target, so one object can hold the press while another takes
    // the drag; ProcessDrag settles that case.
    data.pointerDrag = ui_events::GetEventHandler<IDragHandler>(hit);
    ui_events::Execute<IInitializePotentialDragHandler>(
        data.pointerDrag.get(), "OnInitializePotentialDrag",
        [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessRelease(PointerEventData& data, GameObject* hit) {
    // The click handler comes from the object under the release point, so a press that slid onto
    // something else does not click.
    EndPress(data, ui_events::GetEventHandler<IPointerClickHandler>(hit));
    data.rawPointerPress.reset();
}

// Ends a lost pointer: the pressed object still gets OnPointerUp, a running drag its OnEndDrag and
// the hovered chain its exits, but the null click handler rules out a click.
void EventSystem::CancelPointer(PointerEventData& data) {
    EndPress(data, nullptr);
    HandleEnterExit(data, nullptr);
}

void EventSystem::EndPress(PointerEventData& data, GameObject* clickHandler) {
    ui_events::Execute<IPointerUpHandler>(data.pointerPress.get(), "OnPointerUp",
                                          [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Read after OnPointerUp, whose handler receives data by reference and can clear
    // eligibleForClick to prevent the click.
    if (clickHandler && data.pointerPress && data.pointerPress.get() == clickHandler &&
        data.eligibleForClick)
        ui_events::Execute<IPointerClickHandler>(clickHandler, "OnPointerClick",
                                                 [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (data.pointerDrag && data.dragging)
        ui_events::Execute<IEndDragHandler>(data.pointerDrag.get(), "OnEndDrag",
                                            [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // Cleared last, so the handlers above still see the press and drag state.
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress.reset();
    data.pointerDrag.reset();
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.get();
    if (!drag) return;
    if (!data.dragging) {
        const float moved = Vec2::Distance(data.position, data.pressPosition);
        // With a threshold of 10, a move of 9.9 pixels waits and one of 10 starts the drag.
        // Clearing useDragThreshold in OnInitializePotentialDrag starts it without waiting for the
        // distance.
        if (data.useDragThreshold && moved < static_cast<float>(pixelDragThreshold_)) return;
        ui_events::Execute<IBeginDragHandler>(drag, "OnBeginDrag",
                                              [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after OnBeginDrag, so that handler still sees false. The first OnDrag follows in
        // this same call.
        data.dragging = true;
    } else if (!data.IsPointerMoving()) {
        return;
    }
    // A drag that goes to another object than the press cancels the press: no click.
    if (data.pointerPress && data.pointerPress.get() != drag) {
        ui_events::Execute<IPointerUpHandler>(data.pointerPress.get(), "OnPointerUp",
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.reset();
        data.rawPointerPress.reset();
    }
    // Checked again because the handlers above can change data.
    if (data.pointerDrag) ui_events::Execute<IDragHandler>(data.pointerDrag.get(), "OnDrag",
                                                           [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
    GameObject* old = data.pointerEnter.get();
    if (old == newEnter) return;
    // Exit the old chain and enter the new one below their common ancestor.
    GameObject* common = nullptr;
    // Moving from A/B/C to A/D exits C and B and enters D, while A hears nothing. Moving from a
    // child to its parent only exits the child. If either side is null there is no common
    // ancestor, and the other chain is handled up to its top.
    if (old && newEnter)
        for (GameObject* g = old; g && !common; g = g->parent())
            if (newEnter == g || newEnter->IsChildOf(g)) common = g;
    for (GameObject* g = old; g && g != common; g = g->parent())
        ui_events::Execute<IPointerExitHandler>(g, "OnPointerExit",
                                                [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    data.pointerEnter = newEnter;
    // The whole chain is gathered before the first OnPointerEnter, so a handler that reparents
    // objects does not change who is entered.
    std::vector<GameObject*> entered;
    for (GameObject* g = newEnter; g && g != common; g = g->parent()) entered.push_back(g);
    for (GameObject* g : entered)
        ui_events::Execute<IPointerEnterHandler>(g, "OnPointerEnter",
                                                 [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

// Only clears the selection and never sets one. A hit whose select handler is already selected
// leaves it alone, as does a hit on nothing when nothing is selected.
void EventSystem::DeselectIfSelectionChanged(GameObject* hit) {
    GameObject* handler = ui_events::GetEventHandler<ISelectHandler>(hit);
    if (handler != selected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::ProcessScroll() {
    Input& input = *Input::Current();
    const float steps = input.wheelDelta();
    if (steps == 0) return;
    const auto* module = GetComponent<StandaloneInputModule>();
    const float step = module ? module->scrollStep() : 1.f;
    // A separate event that is not stored in pointers_, so scrolling leaves press, hover and drag
    // state untouched.
    PointerEventData data;
    data.pointerId = 0;
    data.position = input.mousePosition();
    // Two wheel steps with a scroll step of 3 give 6; without an input module each step counts as
    // 1.
    data.scrollDelta = {0, steps * step};
    auto hits = RaycastAll(data.position);
    if (hits.empty()) return;
    data.pointerCurrentRaycast = hits.front();
    ui_events::ExecuteHierarchy<IScrollHandler>(hits.front().gameObject.get(), "OnScroll",
                                                [&](IScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::ProcessKeyboard() {
    GameObject* selected = selected_.get();
    // An object that was hidden or is about to be destroyed loses the selection before any key
    // handling reaches it.
    if (selected && (!selected->activeInHierarchy() || selected->IsDestroyRequested())) {
        SetSelectedGameObject(nullptr);
        selected = nullptr;
    }
    if (!selected) return;
    const auto* module = GetComponent<StandaloneInputModule>();
    // Tab navigation is on when there is no input module. The early return keeps OnUpdateSelected
    // from running in the frame that tab was pressed.
    if ((!module || module->tabNavigation()) && Input::Current()->GetKeyDown("tab")) {
        SelectNextInputField();
        return;
    }
    ui_events::Execute<IUpdateSelectedHandler>(selected, "OnUpdateSelected",
                                               [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
}

void EventSystem::SelectNextInputField() {
    // Input fields in draw order across the canvases; tab goes to the one after the selection.
    std::vector<InputField*> fields;
    for (Canvas* c : Canvas::AllCanvases()) {
        // Starting from roots only keeps fields under a nested canvas from being listed twice.
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        for (InputField* f : c->gameObject().GetComponentsInChildren<InputField>())
            if (f->IsInteractable() && f->isActiveAndEnabled()) fields.push_back(f);
    }
    if (fields.empty()) return;
    auto it = std::find_if(fields.begin(), fields.end(),
                           [&](InputField* f) { return &f->gameObject() == selected_.get(); });
    // Wraps around: with fields A, B and C, tab goes from B to C and from C to A. If the selected
    // object is not in the list, the first field is taken.
    InputField* next = (it == fields.end() || std::next(it) == fields.end()) ? fields.front() : *std::next(it);
    if (&next->gameObject() == selected_.get()) return;
    SetSelectedGameObject(&next->gameObject());
}

}  // namespace engine

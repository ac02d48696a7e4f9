#include "platform/core/AppRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/DataModule.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes what happens to it into a shared log.
class TProbe : public TComponent {
public:
    TProbe(TComponent* owner, const char* name, Log* log) : TComponent(owner), log_(log) { SetName(name); }
    // Names what it still owns: the destructor's body runs before they go.
    ~TProbe() override {
        std::string owned;
        for (int i = 0; i < ComponentCount(); ++i) owned += (i ? "," : " with ") + Components(i)->Name().str();
        log_->push_back("delete " + Name().str() + owned + (IsDestroying() ? "" : " (not marked)"));
    }
    void BeforeDestruction() override {
        log_->push_back("before " + Name().str());
        for (int i = 0; i < ComponentCount(); ++i)
            if (!Components(i)->IsDestroying()) log_->push_back("child not marked");
        FireEvent(this, OnChange, this);  // dropped: the component is being destroyed
    }
    TNotifyEvent OnChange;
    TComponent* ref = nullptr;  // cleared when the component goes

protected:
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op == opRemove) {
            log_->push_back("notify " + Name().str() + " of " + c->Name().str());
            if (c == ref) ref = nullptr;
        }
    }

private:
    Log* log_;
};

TEST(Component, OwnerFreesChildrenNewestFirstAfterItsDestructorRan) {
    Log log;
    auto* form = new TProbe(nullptr, "Form", &log);
    auto* a = new TProbe(form, "A", &log);
    new TProbe(a, "A1", &log);
    new TProbe(form, "B", &log);
    bool fired = false;
    a->OnChange = TNotifyEvent::FromFunction([&](TObject*) { fired = true; });

    form->Free();
    // The tree is marked first; each destructor's body runs while what it owns is there.
    // A removal is announced to the owner, which passes it down its tree while the one that
    // goes is whole; an owner in its destructor is no longer a TProbe.
    const Log expected = {
        "before Form", "delete Form with A,B",
        "before B", "notify B of B", "notify A1 of B", "notify A of B", "delete B",
        "before A", "notify A1 of A", "notify A of A", "delete A with A1",
        "before A1", "notify A1 of A1", "delete A1"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(fired);
}

TEST(Component, FreeingAChildRemovesItFromItsOwner) {
    Log log;
    TComponent owner(nullptr);
    auto* a = new TProbe(&owner, "A", &log);
    auto* b = new TProbe(&owner, "B", &log);
    auto* c = new TProbe(&owner, "C", &log);
    EXPECT_EQ(b->ComponentIndex(), 1);
    b->Free();
    ASSERT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(owner.Components(0), a);
    EXPECT_EQ(owner.Components(1), c);
    EXPECT_EQ(c->ComponentIndex(), 1);
    EXPECT_EQ(owner.FindComponent("B"), nullptr);
    EXPECT_THROW(owner.Components(2), EListError);
}

TEST(Component, PlainDeleteUnlinksWithoutDestructionHooks) {
    Log log;
    auto* form = new TProbe(nullptr, "Form", &log);
    auto* a = new TProbe(form, "A", &log);
    auto* b = new TProbe(form, "B", &log);
    TProbe outsider(nullptr, "Out", &log);
    outsider.ref = a;
    a->FreeNotification(&outsider);
    b->ref = a;  // same owner: the owner passes the notification on

    delete a;
    EXPECT_EQ(form->ComponentCount(), 1);
    EXPECT_EQ(outsider.ref, nullptr);
    EXPECT_EQ(b->ref, nullptr);

    log.clear();
    delete form;  // deletes B as well, with no BeforeDestruction anywhere
    for (const std::string& line : log) EXPECT_EQ(line.rfind("before", 0), std::string::npos) << line;
    EXPECT_NE(std::find(log.begin(), log.end(), "delete B"), log.end());
}

TEST(Component, FreeNotificationWorksBothWays) {
    Log log;
    auto* target = new TProbe(nullptr, "Target", &log);
    auto* watcher = new TProbe(nullptr, "Watcher", &log);
    watcher->ref = target;
    target->FreeNotification(watcher);
    EXPECT_TRUE(target->ComponentState().Contains(csFreeNotification));

    // The watcher goes first: the target must forget it (ASan sees a stale pointer).
    watcher->Free();
    log.clear();
    target->Free();
    EXPECT_EQ(log, Log({"before Target", "delete Target"}));

    auto* t2 = new TProbe(nullptr, "T2", &log);
    TProbe w2(nullptr, "W2", &log);
    w2.ref = t2;
    t2->FreeNotification(&w2);
    t2->RemoveFreeNotification(&w2);
    t2->Free();
    EXPECT_EQ(w2.ref, t2);  // no longer told
}

TEST(Component, NamesMustBeIdentifiersAndUniqueWithinTheOwner) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName("Button1");

    struct Case {
        const char* name;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {"_ok2", nullptr},
        {"", nullptr},
        {"2nd", "'2nd' is not a valid component name"},
        {"has space", "'has space' is not a valid component name"},
        {"Dot.Name", "'Dot.Name' is not a valid component name"},
        {"Grüße", "'Grüße' is not a valid component name"},
        {"BUTTON1", "A component named BUTTON1 already exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->SetName("Before");
        if (c.error) {
            try {
                b->SetName(c.name);
                ADD_FAILURE() << "accepted";
            } catch (const EComponentError& e) {
                EXPECT_EQ(e.Message, c.error);
            }
            EXPECT_EQ(b->Name(), "Before");
        } else {
            b->SetName(c.name);
            EXPECT_EQ(b->Name(), c.name);
        }
    }
    a->SetName("BUTTON1");  // its own name in another case
    EXPECT_EQ(a->Name(), "BUTTON1");
    auto* c = new TComponent(&owner);  // several unnamed components are fine
    EXPECT_EQ(owner.FindComponent(""), nullptr);
    EXPECT_EQ(owner.FindComponent("button1"), a);
    c->SetName("Third");
    EXPECT_EQ(owner.FindComponent("THIRD"), c);

    // Names are checked again when a component joins another owner.
    TComponent other(nullptr);
    auto* clash = new TComponent(&other);
    clash->SetName("Third");
    EXPECT_THROW(owner.InsertComponent(clash), EComponentError);
    EXPECT_EQ(clash->Owner(), &other);
}

// Lookups by name follow every change of the owned components' names and of the list.
TEST(Component, FindComponentFollowsRenamesRemovalsAndMoves) {
    TComponent owner(nullptr), other(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    auto* c = new TComponent(&owner);
    a->SetName("Alpha");
    b->SetName("Beta");
    c->SetName("Gamma");

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::pair<const char*, TComponent*>> expect;
    } steps[] = {
        {"start", [] {}, {{"alpha", a}, {"BETA", b}, {"gAmMa", c}, {"Alph", nullptr}, {"Alpha_", nullptr}, {"", nullptr}}},
        {"rename", [&] { b->SetName("Delta"); }, {{"Beta", nullptr}, {"delta", b}}},
        {"own name in another case", [&] { b->SetName("DELTA"); }, {{"delta", b}}},
        {"the freed name is free again", [&] { a->SetName("Beta"); }, {{"beta", a}, {"Alpha", nullptr}}},
        {"renamed to nothing", [&] { c->SetName(""); }, {{"Gamma", nullptr}, {"", nullptr}}},
        {"two unnamed", [&] { a->SetName(""); }, {{"Beta", nullptr}, {"", nullptr}, {"delta", b}}},
        {"named again", [&] { c->SetName("Gamma"); }, {{"GAMMA", c}}},
        {"moved away", [&] { other.InsertComponent(b); }, {{"Delta", nullptr}}},
        {"removed", [&] { owner.RemoveComponent(c); }, {{"Gamma", nullptr}}},
        {"back", [&] { owner.InsertComponent(c); }, {{"gamma", c}}},
        {"freed", [&] { c->Free(); }, {{"Gamma", nullptr}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        for (const auto& [name, found] : step.expect) EXPECT_EQ(owner.FindComponent(name), found) << name;
    }
    EXPECT_EQ(other.FindComponent("delta"), b);
    b->SetName("Item_1");
    EXPECT_EQ(other.FindComponent("ITEM_1"), b);
    EXPECT_EQ(other.FindComponent("Item_2"), nullptr);

    // A refused name changes nothing.
    a->SetName("Epsilon");
    auto* d = new TComponent(&owner);
    d->SetName("Zeta");
    EXPECT_THROW(d->SetName("EPSILON"), EComponentError);
    EXPECT_EQ(owner.FindComponent("Zeta"), d);
    EXPECT_EQ(owner.FindComponent("epsilon"), a);
    auto* clash = new TComponent(&other);
    clash->SetName("zeta");
    EXPECT_THROW(owner.InsertComponent(clash), EComponentError);
    EXPECT_EQ(owner.FindComponent("Zeta"), d);
    EXPECT_EQ(other.FindComponent("Zeta"), clash);

    // Names stay found while the owner frees its components one by one.
    owner.RemoveComponent(a);
    delete a;
    EXPECT_EQ(owner.FindComponent("Epsilon"), nullptr);
    EXPECT_EQ(owner.FindComponent("zeta"), d);
}

// An insert reaches the owner and the owned components that listen for it, a removal the
// owner's whole tree. A listener hears of a component made with the owner once that one is
// whole, so it sees its class.
TEST(Component, InsertsReachTheOwnerAndItsListeners) {
    struct TMarked : TComponent {
        using TComponent::TComponent;
    };
    struct TListener : TComponent {
        TListener(TComponent* owner, Log* log, bool listen) : TComponent(owner), log_(log) {
            if (listen) ListenForInserts();
        }
        void Notification(TComponent* c, TOperation op) override {
            TComponent::Notification(c, op);
            std::string what = Name().str() + (op == opInsert ? " insert " : " remove ") + c->Name().str();
            if (dynamic_cast<TMarked*>(c)) what += " (marked)";
            log_->push_back(what);
        }
        Log* log_;
    };
    Log log;
    TListener owner(nullptr, &log, false);
    owner.SetName("Owner");
    auto* deaf = new TListener(&owner, &log, false);
    deaf->SetName("Deaf");
    auto* ear = new TListener(&owner, &log, true);
    ear->SetName("Ear");
    log.clear();

    auto* second = new TComponent(nullptr);
    second->SetName("Second");
    owner.InsertComponent(second);
    EXPECT_EQ(log, Log({"Ear insert Second", "Owner insert Second"}));
    log.clear();
    auto* marked = CreateComponent<TMarked>(&owner);
    EXPECT_EQ(log, Log({"Owner insert ", "Ear insert  (marked)"})) << "the listener hears once it is whole";
    log.clear();
    second->Free();
    EXPECT_EQ(log, Log({"Ear remove Second", "Deaf remove Second", "Owner remove Second"}));

    // A listener that leaves hears nothing more; one made by a plain new is told when inserted again.
    ear->Free();
    log.clear();
    auto* plain = new TMarked(&owner);
    TListener other(nullptr, &log, false);
    other.SetName("Other");
    auto* otherEar = new TListener(&other, &log, true);
    otherEar->SetName("OtherEar");
    log.clear();
    other.InsertComponent(plain);
    EXPECT_EQ(log, Log({"Deaf remove  (marked)", "Owner remove  (marked)", "OtherEar insert  (marked)",
                        "Other insert  (marked)"}));
    marked->Free();
}

TEST(Component, InsertComponentMovesBetweenOwnersAndRefusesCycles) {
    TComponent first(nullptr), second(nullptr);
    auto* c = new TComponent(&first);
    second.InsertComponent(c);
    EXPECT_EQ(c->Owner(), &second);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.ComponentCount(), 1);
    auto* grandChild = new TComponent(c);
    EXPECT_THROW(grandChild->InsertComponent(&second), EComponentError);
    second.RemoveComponent(c);
    EXPECT_EQ(c->Owner(), nullptr);
    delete c;
}

TEST(Component, DesigningAndLoadingStates) {
    TComponent owner(nullptr);
    owner.SetDesigning(true);
    auto* child = new TComponent(&owner);
    EXPECT_TRUE(child->ComponentState().Contains(csDesigning));
    owner.SetDesigning(false);
    EXPECT_FALSE(child->ComponentState().Contains(csDesigning));
    child->Loading();
    EXPECT_TRUE(child->ComponentState().Contains(csLoading));
    child->Loaded();
    EXPECT_TRUE(child->ComponentState().Empty());
}

// A data module that records its events and whether its own members were built.
class TProbeModule : public TDataModule {
public:
    TProbeModule(TComponent* owner, Log* log) : TDataModule(owner), log_(log) {
        OnCreate = TNotifyEvent::FromFunction([this](TObject*) { log_->push_back("OnCreate " + ready_); });
        OnDestroy = TNotifyEvent::FromFunction([this](TObject*) { log_->push_back("OnDestroy"); });
    }
    Log* log_;
    std::string ready_ = "built";
};

TEST(DataModule, OnCreateAfterConstructionOnDestroyOnlyThroughFree) {
    Log log;
    const int before = DataModuleCount();
    auto* m1 = CreateComponent<TProbeModule>(nullptr, &log);
    auto* m2 = CreateComponent<TProbeModule>(nullptr, &log);
    EXPECT_EQ(log, Log({"OnCreate built", "OnCreate built"}));
    ASSERT_EQ(DataModuleCount(), before + 2);
    EXPECT_EQ(DataModules(before), m1);
    EXPECT_EQ(DataModules(before + 1), m2);
    EXPECT_TRUE(IsDataModule(m1));
    EXPECT_EQ(GetMethodProp<TNotifyEvent>(m1, "OnDestroy"), &m1->OnDestroy);

    log.clear();
    m1->Free();
    EXPECT_EQ(log, Log({"OnDestroy"}));
    delete m2;  // no events from a destructor
    EXPECT_EQ(log, Log({"OnDestroy"}));
    EXPECT_EQ(DataModuleCount(), before);
}

class TRecordingServices : public TCoreApplicationServices {
public:
    bool IsForm(const TComponent* c) const override { return c == form; }
    bool HandleException(TObject* sender) override {
        try {
            throw;
        } catch (const Exception& e) {
            handled.push_back(e.Message.str());
        }
        lastSender = sender;
        return true;
    }
    const TComponent* form = nullptr;
    Log handled;
    TObject* lastSender = nullptr;
};

TEST(DataModule, ExceptionsFromOnCreateGoToTheApplicationOrOn) {
    const int before = DataModuleCount();
    auto raising = [](TObject*) { throw Exception("no database"); };

    struct TRaisingModule : TDataModule {
        TRaisingModule(TComponent* o, std::function<void(TObject*)> f) : TDataModule(o) {
            OnCreate = TNotifyEvent::FromFunction(std::move(f));
        }
    };
    EXPECT_THROW(CreateComponent<TRaisingModule>(nullptr, raising), Exception);
    EXPECT_EQ(DataModuleCount(), before);  // the failed module is gone

    TRecordingServices services;
    IApplicationServices* previous = SetApplicationServices(&services);
    auto* m = CreateComponent<TRaisingModule>(nullptr, raising);
    EXPECT_EQ(services.handled, Log({"no database"}));
    EXPECT_EQ(services.lastSender, m);
    m->Free();
    SetApplicationServices(previous);
    EXPECT_EQ(&ApplicationServices(), previous);
}

TEST(AppRegistry, OwnerFormIsTheNearestFormOrDataModule) {
    TRecordingServices services;
    IApplicationServices* previous = SetApplicationServices(&services);
    TComponent form(nullptr);
    services.form = &form;
    auto* panel = new TComponent(&form);
    auto* button = new TComponent(panel);
    bool isForm = false;
    EXPECT_EQ(FindOwnerForm(button, &isForm), &form);
    EXPECT_TRUE(isForm);
    EXPECT_TRUE(IsForm(&form));
    EXPECT_FALSE(IsForm(panel));

    auto* module = CreateComponent<TDataModule>(nullptr);
    auto* store = new TComponent(module);
    EXPECT_EQ(FindOwnerForm(store, &isForm), module);
    EXPECT_FALSE(isForm);
    module->Free();
    TComponent loose(nullptr);
    EXPECT_EQ(FindOwnerForm(&loose, &isForm), nullptr);
    SetApplicationServices(previous);
}

TEST(Persistent, AssignWithoutSupportRaisesConvertError) {
    TComponent a(nullptr), b(nullptr);
    try {
        a.Assign(&b);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Cannot assign a TComponent to a TComponent");
    }
    try {
        a.Assign(nullptr);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Cannot assign a nil to a TComponent");
    }
}

}  // namespace

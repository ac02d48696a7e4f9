#pragma once
// What the core asks of the application without knowing the GUI: which components are
// forms, the forms in creation order, the main form, whether the application is minimised,
// window placements, and the application's exception handler. The core's own services know
// no forms; the UI layer installs its implementation at start-up. Data modules register
// themselves here in creation order.

class TComponent;
class TDataModule;
class TObject;

// The system's window placement record of a form (screen pixels).
struct TWindowPlacementData {
    int Flags = 0;
    int ShowCmd = 0;
    int MinX = 0, MinY = 0;
    int MaxX = 0, MaxY = 0;
    int NormalLeft = 0, NormalTop = 0, NormalRight = 0, NormalBottom = 0;
};

class IApplicationServices {
public:
    virtual ~IApplicationServices() = default;

    virtual bool IsForm(const TComponent* c) const = 0;
    virtual int FormCount() const = 0;
    virtual TComponent* Forms(int index) const = 0;  // creation order
    virtual TComponent* MainForm() const = 0;
    virtual bool IsMinimized() const = 0;            // the application as a whole

    // False when form is no form or has no window.
    virtual bool GetWindowPlacement(const TComponent* form, TWindowPlacementData& wp) const = 0;
    virtual bool SetWindowPlacement(TComponent* form, const TWindowPlacementData& wp) = 0;
    // Brings the form's controls up to date and repaints it at once.
    virtual void RefreshForm(TComponent* form) = 0;

    // Called inside a catch block with the exception in flight; true when handled (shown to
    // the user or ignored), false when the caller should let it go on.
    virtual bool HandleException(TObject* Sender) = 0;
};

// Knows no forms and handles no exceptions.
class TCoreApplicationServices : public IApplicationServices {
public:
    bool IsForm(const TComponent*) const override { return false; }
    int FormCount() const override { return 0; }
    TComponent* Forms(int) const override { return nullptr; }
    TComponent* MainForm() const override { return nullptr; }
    bool IsMinimized() const override { return false; }
    bool GetWindowPlacement(const TComponent*, TWindowPlacementData&) const override { return false; }
    bool SetWindowPlacement(TComponent*, const TWindowPlacementData&) override { return false; }
    void RefreshForm(TComponent*) override {}
    bool HandleException(TObject*) override { return false; }
};

IApplicationServices& ApplicationServices();
// Installs services (null: the core's own) and returns the ones installed before.
IApplicationServices* SetApplicationServices(IApplicationServices* services);

bool IsForm(const TComponent* c);
bool IsDataModule(const TComponent* c);
// The nearest component from c up its owner chain (c included) that is a form or a data
// module; null when there is none. isForm tells which.
TComponent* FindOwnerForm(TComponent* c, bool* isForm = nullptr);

// Data modules in creation order.
int DataModuleCount();
TDataModule* DataModules(int index);  // null outside the list
void RegisterDataModule(TDataModule* dm);
void UnregisterDataModule(TDataModule* dm);

// For the layer's calls into program code: call inside a catch block.
bool HandleApplicationException(TObject* Sender);

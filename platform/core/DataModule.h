#pragma once
// A container of non-visual components with OnCreate and OnDestroy.

#include "platform/core/Component.h"

class TDataModule : public TComponent {
    PICTAVO_CLASS(TDataModule)
public:
    // Registers the module with the application (creation order). Create it through
    // CreateComponent<T>(owner), which fires OnCreate once the whole constructor ran.
    explicit TDataModule(TComponent* AOwner);
    ~TDataModule() override;

    void AfterConstruction() override;   // OnCreate
    void BeforeDestruction() override;   // OnDestroy (Free only)

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

protected:
    virtual void DoCreate();
    virtual void DoDestroy();
};

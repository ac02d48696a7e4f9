#include "platform/core/DataModule.h"

PICTAVO_BEGIN_PROPS(TDataModule, TComponent)
    PICTAVO_EVENT(OnCreate)
    PICTAVO_EVENT(OnDestroy)
PICTAVO_END_PROPS

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) { RegisterDataModule(this); }

TDataModule::~TDataModule() { UnregisterDataModule(this); }

void TDataModule::AfterConstruction() {
    TComponent::AfterConstruction();
    DoCreate();
}

void TDataModule::BeforeDestruction() {
    TComponent::BeforeDestruction();
    DoDestroy();
}

// Both fire although the module is csDestroying by then: they belong to its tear-down.
void TDataModule::DoCreate() { CallEvent(this, OnCreate, this); }

void TDataModule::DoDestroy() { CallEvent(this, OnDestroy, this); }

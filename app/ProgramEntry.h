#pragma once
// The program's entry sequence: from the start of the process to the end of the message
// loop. main() (Pictavo.cpp) sets up what must come before any thread, runs WinMain, and
// ends the application object.

#include <functional>

// Runs the whole sequence inside one guard and answers 0, also after an error: an
// exception is shown through the application's exception display ("End of application
// exception" for one that is not the class library's), and the main form is deleted.
int WinMain();

// The single-instance check, before anything is built (a second start shows nothing): a
// second start hands its arguments to the running instance and the process ends here.
// True for the instance; WinMain's main form takes the outcome over. Checks once until then.
// checkedByLauncher: the launcher (app/Launcher.cpp) found the running instance silent.
bool CheckSingleInstance(bool checkedByLauncher = false);

// Run by WinMain once the main form is initialised (the settings read, the store open) and
// before the rest of start-up; empty in the program. Tests raise from it to follow a start
// that fails late.
extern std::function<void()> StartupCheckpoint;

// Creates the program's eighteen forms in their order, each published in its global
// pointer before its constructor runs: MainForm, SaveOverwriteForm, ResizeForm, OptionsForm,
// ImagePropertiesForm, AddCaptionForm, MiniCapOptionsForm, ThumbnailerForm,
// PostCapture2Form, FormEmail, FormFineRotate, SpliceForm, QuickCaptureForm, VidCapForm,
// UploaderForm, ManualScrollForm, CombineImagesForm, ShotForm.
void CreateProgramForms();

// Deletes the main form. While the program has not shut down, the settings store is
// first closed without saving: only the safe save ever writes the settings file, so a
// start-up that failed half-way through a load leaves the file as it was.
void DeleteMainForm();

// Tells once, in a box, why no further start can reach this instance (OneInstance's
// Problem): such a start opens a second Pictavo. Nothing when it can be reached.
void ReportUnreachableInstance();

// The window state asked for on the own command line wins over the options: "-maximize",
// "-show", "-minimize", matched exactly; the first present wins.
void ApplyWindowStateSwitches();

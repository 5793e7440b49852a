#pragma once

#include "framework/core/TouchTypes.h"

// The flat calls through which the host reaches the application object (gVaskAppBase). Unless
// noted, they may only be called while the application object exists.
namespace Vask
{

struct PickedImage;

// A rectangle as the host reports it, in view points.
struct HostRect
{
    float x;
    float y;
    float width;
    float height;
};

void VaskAppBridge_Init();
void VaskAppBridge_Update();
void VaskAppBridge_Draw();
void VaskAppBridge_GraphicsLock();
void VaskAppBridge_GraphicsUnlock();
void VaskAppBridge_GraphicsSetWorldRotation(float degrees);
float VaskAppBridge_GetAppScaleFactor();
// True once after a refresh of the input time stamp was requested.
bool VaskAppBridge_UpdateAllowInputTimeStamp();
void VaskAppBridge_TouchBegan(_Touch* touch);
void VaskAppBridge_TouchMoved(_Touch* touch);
void VaskAppBridge_TouchEnded(_Touch* touch);
void VaskAppBridge_TouchesCancelled();
void VaskAppBridge_ShakeBegan(double timestamp);
void VaskAppBridge_ShakeEnded(double timestamp);
void VaskAppBridge_ShakeCancelled(double timestamp);
void VaskAppBridge_AccelerometerDidAccelerate(double timestamp, double x, double y, double z);
void VaskAppBridge_AppBecameActive();
void VaskAppBridge_AppResignedActive();
void VaskAppBridge_AppDidEnterBackground();
void VaskAppBridge_AppWillEnterForeground();
void VaskAppBridge_MemoryWarning();
void VaskAppBridge_Terminated();
// True once the application object has shut itself down: the host then leaves its loop.
bool VaskAppBridge_AppHasShutDown();
// These three answer false, 24 and false while there is no application object; the last one
// also answers false while the text field is being edited.
bool VaskAppBridge_ShouldAutorotate();
int VaskAppBridge_SupportedInterfaceOrientations();
bool VaskAppBridge_ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION orientation);
void VaskAppBridge_InterfaceOrientationChanged(UI_ORIENTATION orientation);
void VaskAppBridge_DeviceOrientationChanged(UI_ORIENTATION orientation);
// The rectangle reaches the application with each value truncated toward zero.
void VaskAppBridge_KeyboardWillShow(const HostRect* rect);
void VaskAppBridge_KeyboardDidShow(const HostRect* rect);
void VaskAppBridge_KeyboardWillHide(const HostRect* rect);
void VaskAppBridge_KeyboardDidHide(const HostRect* rect);
// The text field's events, to the text-entry manager (EditManager).
void VaskAppBridge_EditingEnded();
bool VaskAppBridge_ShouldChangeCharacters(int start, int length, const wchar_t* characters);
bool VaskAppBridge_EditShouldClear();
// The photo picker's outcome, to the photo-picker manager (PhotoPickerManager).
void VaskAppBridge_DidFinishPickingImage(const PickedImage* image, const void* info);
void VaskAppBridge_ImagePickerControllerDidCancel();
void VaskAppBridge_MoviePreloadDidFinish(bool success);
void VaskAppBridge_MoviePlaybackDidFinish();
void VaskAppBridge_MovieScalingModeDidChange();

} // namespace Vask

/*
 * Passes the host's flat calls on to gVaskAppBase, its AppGraphics object, the graphics lock, or
 * the text-entry and photo-picker managers. It keeps no state of its own. Update advances the
 * application and goes back to the main context, and Draw wraps the drawing in a begin and end of
 * frame. Only the shutdown question and the three rotation questions test gVaskAppBase for null;
 * the other calls that use it need the object to exist.
 */
#include "framework/app/VaskAppBridge.h"

#include "framework/app/AppGraphics.h"
#include "framework/app/EditManager.h"
#include "framework/app/PhotoPickerManager.h"
#include "framework/app/VaskAppBase.h"
#include "framework/core/CritSect.h"
#include "framework/graphics/TRect.h"

namespace Vask
{

namespace
{

// Position and size are cut separately, so the far edge can move: x 0.6 with width 10.6 ends at
// 11.2 but becomes 0 and 10. The pointer must not be null and the values must fit an int.
TRect<int> ToIntRect(const HostRect* rect)
{
    return TRect<int>(int(rect->x), int(rect->y), int(rect->width), int(rect->height));
}

} // namespace

void VaskAppBridge_Init() {}

void VaskAppBridge_Update()
{
    // The result is dropped; the host learns of a shutdown through VaskAppBridge_AppHasShutDown.
    gVaskAppBase->UpdateApp();
    // Comes after UpdateApp, so the main context is selected again whatever the update did with
    // contexts.
    gVaskAppBase->GetGraphics()->SwitchToMainContext();
}

void VaskAppBridge_Draw()
{
    // Fetched once, so BeginFrame and EndFrame reach the same object even if drawing were to
    // replace the application's graphics.
    AppGraphics* graphics = gVaskAppBase->GetGraphics();
    graphics->BeginFrame();
    // The result is ignored, so the frame is ended whether or not something was drawn.
    gVaskAppBase->DrawDirtyStuff();
    graphics->EndFrame();
}

void VaskAppBridge_GraphicsLock()
{
    // Still held on return: the host must pair it with VaskAppBridge_GraphicsUnlock, or thread
    // contexts, which take the graphics lock too, cannot be created or destroyed by other threads.
    GraphicsCritSect.Lock();
}

void VaskAppBridge_GraphicsUnlock()
{
    GraphicsCritSect.Unlock();
}

void VaskAppBridge_GraphicsSetWorldRotation(float degrees)
{
    gVaskAppBase->GetGraphics()->SetWorldRotation(degrees);
}

float VaskAppBridge_GetAppScaleFactor()
{
    return gVaskAppBase->GetAppScaleFactor();
}

bool VaskAppBridge_UpdateAllowInputTimeStamp()
{
    // A static call, so it does not go through gVaskAppBase.
    return VaskAppBase::UpdateAllowInputTimeStamp();
}

void VaskAppBridge_TouchBegan(_Touch* touch)
{
    gVaskAppBase->TouchBegan(touch);
}

void VaskAppBridge_TouchMoved(_Touch* touch)
{
    gVaskAppBase->TouchMoved(touch);
}

void VaskAppBridge_TouchEnded(_Touch* touch)
{
    gVaskAppBase->TouchEnded(touch);
}

void VaskAppBridge_TouchesCancelled()
{
    gVaskAppBase->TouchesCanceled();
}

void VaskAppBridge_ShakeBegan(double timestamp)
{
    gVaskAppBase->ShakeBegan(timestamp);
}

void VaskAppBridge_ShakeEnded(double timestamp)
{
    gVaskAppBase->ShakeEnded(timestamp);
}

void VaskAppBridge_ShakeCancelled(double timestamp)
{
    gVaskAppBase->ShakeCancelled(timestamp);
}

void VaskAppBridge_AccelerometerDidAccelerate(double timestamp, double x, double y, double z)
{
    gVaskAppBase->AccelerometerDidAccelerate(timestamp, x, y, z);
}

void VaskAppBridge_AppBecameActive()
{
    gVaskAppBase->GotFocus();
}

void VaskAppBridge_AppResignedActive()
{
    gVaskAppBase->LostFocus();
}

void VaskAppBridge_AppDidEnterBackground()
{
    gVaskAppBase->AppEnteredBackground();
}

void VaskAppBridge_AppWillEnterForeground() {}

void VaskAppBridge_MemoryWarning() {}

void VaskAppBridge_Terminated() {}

bool VaskAppBridge_AppHasShutDown()
{
    // A missing object answers false, not "shut down". mShutdown is atomic, so it can be read
    // while another thread uses it.
    return gVaskAppBase != nullptr && gVaskAppBase->mShutdown;
}

bool VaskAppBridge_ShouldAutorotate()
{
    return gVaskAppBase != nullptr && gVaskAppBase->ShouldAutorotate();
}

int VaskAppBridge_SupportedInterfaceOrientations()
{
    // The fallback equals the default of VaskAppBase::SupportedInterfaceOrientations.
    return gVaskAppBase != nullptr ? gVaskAppBase->SupportedInterfaceOrientations() : 24;
}

bool VaskAppBridge_ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION orientation)
{
    // The order matters: the null test protects the last call, and during editing the
    // application's hook is not asked at all.
    return gVaskAppBase != nullptr && !EditManager::GetManager()->IsEditing() &&
           gVaskAppBase->ShouldAutorotateToInterfaceOrientation(orientation);
}

void VaskAppBridge_InterfaceOrientationChanged(UI_ORIENTATION orientation)
{
    gVaskAppBase->InterfaceOrientationChanged(orientation);
}

void VaskAppBridge_DeviceOrientationChanged(UI_ORIENTATION orientation)
{
    gVaskAppBase->DeviceOrientationChanged(orientation);
}

void VaskAppBridge_KeyboardWillShow(const HostRect* rect)
{
    // The hook takes a non-const reference, so it needs a named local; changes it makes to the
    // rectangle do not reach the host.
    TRect<int> r = ToIntRect(rect);
    gVaskAppBase->KeyboardWillShow(r);
}

void VaskAppBridge_KeyboardDidShow(const HostRect* rect)
{
    TRect<int> r = ToIntRect(rect);
    gVaskAppBase->KeyboardDidShow(r);
}

void VaskAppBridge_KeyboardWillHide(const HostRect* rect)
{
    TRect<int> r = ToIntRect(rect);
    gVaskAppBase->KeyboardWillHide(r);
}

void VaskAppBridge_KeyboardDidHide(const HostRect* rect)
{
    TRect<int> r = ToIntRect(rect);
    gVaskAppBase->KeyboardDidHide(r);
}

void VaskAppBridge_EditingEnded()
{
    EditManager::GetManager()->EditingEnded();
}

bool VaskAppBridge_ShouldChangeCharacters(int start, int length, const wchar_t* characters)
{
    return EditManager::GetManager()->ShouldChangeCharacters(start, length, characters);
}

bool VaskAppBridge_EditShouldClear()
{
    return EditManager::GetManager()->ShouldClear();
}

void VaskAppBridge_DidFinishPickingImage(const PickedImage* image, const void* info)
{
    // Both pointers are handed on as they came; nothing is copied here.
    PhotoPickerManager::GetManager()->SelectionDone(image, info);
}

void VaskAppBridge_ImagePickerControllerDidCancel()
{
    PhotoPickerManager::GetManager()->SelectionCancelled();
}

void VaskAppBridge_MoviePreloadDidFinish(bool success)
{
    gVaskAppBase->MoviePlayerContentPreloadDidFinish(success);
}

void VaskAppBridge_MoviePlaybackDidFinish()
{
    gVaskAppBase->MoviePlayerPlaybackDidFinish();
}

void VaskAppBridge_MovieScalingModeDidChange()
{
    gVaskAppBase->MoviePlayerScalingModeDidChange();
}

} // namespace Vask

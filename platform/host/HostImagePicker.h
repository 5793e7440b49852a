#pragma once

namespace Vask
{

// The host's photo picker: there is no photo library, so the host hands it an image file (a flag
// or a script line) while it is presented. It keeps only its presentation state and the options
// a caller sets.
class HostImagePicker
{
  public:
    void SetPresented(bool presented) { mPresented = presented; }
    bool IsPresented() const { return mPresented; }

    // Options kept as given: the source (0 the photo library) and whether editing is allowed.
    int mSourceType = 0;
    bool mAllowsEditing = false;

  private:
    bool mPresented = false;
};

} // namespace Vask

#pragma once

#include "framework/core/RefCount.h"

#include <string>

namespace Vask
{

class EditVal;

// Base of every level object, rir record and movement path: reads and writes the object's
// settings by key. An exchange (EditGetSetVal) points the object at the caller's value for the
// length of one call to the virtual hook, whose sync helpers copy between the value and fields.
class EditValObj : public RefCount
{
  public:
    EditValObj() = default;
    ~EditValObj() override = default;

    // Runs one exchange; true when the key was answered. A get leaves the field's value in value,
    // a set reads value into the field. keep: sub-objects made on demand stay even when the set
    // leaves them empty.
    bool EditGetSetVal(const std::string& key, EditVal& value, bool set, bool keep);

    // The class's keys. The base answers none.
    virtual bool EditGetSetValHook(const std::string& key, bool set);

    // Repeats the exchange in progress on target; false for a null target or outside an exchange.
    bool EditGetSetValDelegate(EditValObj* target, const std::string& key);

    static bool EditKeyPrefix(const std::string& key, const std::string& prefix);

    // The exchanged value, null outside an exchange.
    EditVal* GetEditVal() const { return mEditVal; }
    // The exchanged value's number, 0 outside an exchange.
    double GetEditValNum() const;
    // Replaces the exchanged value by the number; false outside an exchange.
    bool SetEditValNum(double num);

    // Field helpers for hooks: a get copies the field into the value, a set copies the value into
    // the field. Outside an exchange they do nothing. Each returns true.
    bool EditValSyncNum(int& field);
    bool EditValSyncNum(int& field, int low, int high);
    bool EditValSyncNum(unsigned long& field);
    bool EditValSyncNum(float& field);
    bool EditValSyncNum(float& field, float low, float high);
    bool EditValSyncBool(bool& field);
    bool EditValSyncString(std::string& field);

    // Angles are kept in radians and exchanged in degrees.
    bool EditValSyncDegrees(float& radians);

    static float DegToRad(float degrees) { return degrees * 3.1415927f / 180.0f; }
    static float RadToDeg(float radians) { return radians * 180.0f / 3.1415927f; }

  protected:
    bool IsEditSet() const { return mEditSet; }
    bool IsEditKeep() const { return mEditKeep; }

  private:
    EditVal* mEditVal = nullptr;
    bool mEditSet = false;
    bool mEditKeep = false;
};

} // namespace Vask

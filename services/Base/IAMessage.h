/*
 * Describes an archived message with its texts, address and button strings, filled once from a
 * coder.
 */
#pragma once

#include "services/Base/DravRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vask
{

// An in-application message inside the legacy user record.
class IAMessage : public DravRecord
{
  public:
    static constexpr const char* kClassName = "IAMessage";

    explicit IAMessage(const DravCoder& coder);

    // Held as a TesselValue, so a reader must check its kind before using it.
    TesselValue messageId;
    std::optional<std::string> title;
    std::optional<std::string> message;
    std::optional<std::string> url;
    std::optional<std::string> but1;
    std::optional<std::string> but2;
    std::optional<std::string> but3;
};

} // namespace Vask

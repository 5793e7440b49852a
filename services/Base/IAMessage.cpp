/*
 * Reads an in-application message from a coder into typed members, once the base has kept the
 * decoded fields.
 */
#include "services/Base/IAMessage.h"

#include "services/Base/DravCoder.h"

namespace Vask
{

IAMessage::IAMessage(const DravCoder& coder) : DravRecord(kClassName, coder)
{
    // The archive key is the shorter "id", and the value stays untyped.
    messageId = coder.decodeObjectForKey("id");
    title = coder.decodeStringForKey("title");
    message = coder.decodeStringForKey("message");
    url = coder.decodeStringForKey("url");
    but1 = coder.decodeStringForKey("but1");
    but2 = coder.decodeStringForKey("but2");
    but3 = coder.decodeStringForKey("but3");
}

} // namespace Vask

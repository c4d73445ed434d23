#pragma once

// libprotobuf writes its complaints (a payload with text that is not UTF-8, for one) to stderr; this sends them to
// the project's log instead.
namespace ProtobufLog {

// Installs the handler; idempotent and thread-safe.
void route();

} // namespace ProtobufLog

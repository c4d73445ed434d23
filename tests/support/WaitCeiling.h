#pragma once

// How long a test waits for what should happen: a sanitized build on a machine busy with other work can take many
// seconds, and a condition that holds early ends the wait early. A wait for what must NOT happen is a short window of
// its own instead.
inline constexpr int waitCeilingMs = 60000;

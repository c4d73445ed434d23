#pragma once

// Makes the kit's bundled resources (symbols, fonts) reachable under :/orvane; safe to call any number of times.
void ensureKitResources();

#pragma once

// The alert behind the cloud-off symbol, wherever the symbol shows (the sidebar, the drop-down): why the Cloud
// Keychain is off and the two ways to it, its preferences and the FAQ entry, which the main window shows.
class NavigationHost;
class SidebarMenu;

namespace CloudOffAlert {

void show(NavigationHost& host, SidebarMenu& menu);

} // namespace CloudOffAlert

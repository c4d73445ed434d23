#pragma once

// Registers the keychain migration page with the page router.
class PageRegistry;

void registerMigrationPages(PageRegistry& registry);

// Identifiers of the library's resources, shared by the resource script and the code.
#pragma once

#define IDS_PROPERTY_PAGE_TITLE 103
#define IDD_PROPERTY_PAGE 203

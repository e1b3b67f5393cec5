// Upper halves of the code pages a STEP string may select (step_code_pages_data.cpp).
#pragma once

// Row 0: code page 1250; rows 1 .. 9: 28591 .. 28599. 0xFFFD for a byte the page lacks.
extern const char16_t step_code_page_upper[10][128];

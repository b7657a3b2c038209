// The network provider's text of its last extended error. The system's own
// text for an error code is common/error_text.h's system_message.
#pragma once

// The provider's error text and name (256 bytes each) after status 1208.
void provider_error_text(char *error_text, char *provider);

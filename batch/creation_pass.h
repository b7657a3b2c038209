// The creation pass: creates, replaces or leaves the queues of every product
// that is installed and was selected, as queue_config says.
#pragma once

void create_queues();

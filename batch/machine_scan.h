// Fills machine_snapshot by asking the batch service about every queue.
#pragma once

void scan_machine_queues();

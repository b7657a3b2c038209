// Writes queue_config's nodes to queue.lst.
#pragma once

void write_queue_list();

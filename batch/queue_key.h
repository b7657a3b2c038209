// The registry key under which the batch service keeps each of its queues;
// a queue exists when its key opens.
#pragma once

const char QUEUE_KEY_PREFIX[] = "SOFTWARE\\Quorvantis\\Batch Service\\Queues\\";

// 1 when HKLM\<QUEUE_KEY_PREFIX><queue> opens for KEY_QUERY_VALUE, else 0.
int queue_key_exists(const char *queue);

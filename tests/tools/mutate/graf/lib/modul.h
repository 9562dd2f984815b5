/*
 * Declares Under: true when v lies below the limit clamped at zero.
 */
#pragma once
bool Under(int v, int graense);

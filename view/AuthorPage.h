// The author's home page, opened from the about box's button and from the view's command.
#pragma once

// Opens the profile's home page address in the browser (http and https only).
void OpenAuthorHomePage();

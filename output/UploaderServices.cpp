// The services of the built-in uploader: parameters, requests and reply parsing.
#include "output/UploaderForm.h"

#include "app/MainForm.h"
#include "output/UploadRules.h"
#include "platform/core/IniFiles.h"
#include "platform/net/acHTTP.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ValueListEditor.h"
#include "storage/rsIniData.h"

namespace {

// Built-in upload addresses; the settings file's "Links" section may name others.
constexpr const char* kImageShackUrl = "https://www.imageshack.us/upload_api.php";
constexpr const char* kPublicHostUrl = "https://publichost.example/store/";

}  // namespace

AnsiString TUploaderForm::GetServiceDescription(const AnsiString& key) {
    return AnsiString(upload::ServiceDescription(key.str()));
}

void TUploaderForm::EnsureParam(const AnsiString& key, const AnsiString& def) {
    int row = 0;
    if (!ValueListEditor->FindRow(key, row)) ValueListEditor->InsertRow(key, def, true);
}

void TUploaderForm::EnsureServiceParams() {
    EnsureParam("ImageShack_Username", "");
    EnsureParam("ImageShack_Password", "");
    EnsureParam("ImageShack_Cookie", "");
    EnsureParam("ImageShack_ApiKey", "");
    EnsureParam("ImageShack_IsPublic", "no");
}

AnsiString TUploaderForm::GetParam(const AnsiString& key, const AnsiString& def, bool useDefIfEmpty) {
    int row = 0;
    if (!ValueListEditor->FindRow(key, row)) return def;
    const AnsiString value = ValueListEditor->Values(key);
    return value.IsEmpty() && useDefIfEmpty ? def : value;
}

void TUploaderForm::ClearRequestFields() {
    fields_.clear();
    secrets_.clear();
}

void TUploaderForm::AddRequestField(const AnsiString& name, const AnsiString& value) {
    fields_.emplace_back(name, value);
}

void TUploaderForm::AddFileField(const AnsiString& name) { AddRequestField(name, "%file%"); }

void TUploaderForm::AddParamField(const AnsiString& fieldName, const AnsiString& key, const AnsiString& def,
                                  bool useDefIfEmpty, bool addEvenIfEmpty) {
    const AnsiString value = GetParam(key, def, useDefIfEmpty);
    if (!value.IsEmpty() || addEvenIfEmpty) AddRequestField(fieldName, value);
}

AnsiString TUploaderForm::ParseReply(const AnsiString& subject, const AnsiString& pattern, const AnsiString& def) {
    return AnsiString(upload::ParseReply(subject.str(), pattern.str(), def.str()));
}

AnsiString TUploaderForm::ServiceEndpoint(const char* linksKey, const char* builtIn) const {
    AnsiString url;
    if (MainForm && MainForm->rsIniData1) url = TIniFile(MainForm->rsIniData1->GetFileName()).ReadString("Links", linksKey, "");
    return url.Trim().IsEmpty() ? AnsiString(builtIn) : url.Trim();
}

bool TUploaderForm::PrepareRequest() {
    ClearRequestFields();
    if (CheckBoxAllowCookies->Checked())
        acHTTP->InternetOptions >> ioNoCookies;
    else
        acHTTP->InternetOptions << ioNoCookies;
    acHTTP->InternetOptions << ioKeepConnection;

    if (serviceKey_ == upload::kImageShack) {
        acHTTP->URL = ServiceEndpoint("ImageShackUploadUrl", kImageShackUrl);
        acHTTP->Agent = upload::kAgent;
        acHTTP->RequestMethod = rmPOST;
        AddParamField("a_username", "ImageShack_Username", "", false, false);
        AddParamField("a_password", "ImageShack_Password", "", false, false);
        AddParamField("cookie", "ImageShack_Cookie", "", false, false);
        // Without a key of the user's the program's own goes (empty unless configured).
        AddParamField("key", "ImageShack_ApiKey", DefaultApiKey, true, true);
        AddParamField("public", "ImageShack_IsPublic", "", false, false);
        AddFileField("fileupload");
        AddSecret(GetParam("ImageShack_Password", "", false));
        AddSecret(GetParam("ImageShack_Cookie", "", false));
        AddSecret(GetParam("ImageShack_ApiKey", DefaultApiKey, true));
        return true;
    }
    if (serviceKey_ == upload::kPublicHost) {
        acHTTP->URL = ServiceEndpoint("PublicHostUploadUrl", kPublicHostUrl);
        acHTTP->Agent = upload::kAgent;
        acHTTP->POSTData = "";
        acHTTP->RequestMethod = rmPOST;
        AddFileField("image");
        return true;
    }
    return false;
}

void TUploaderForm::ParseServiceReply() {
    const upload::TReplyResult r = upload::ParseServiceReply(serviceKey_.str(), reply_.str());
    if (r.Recorded) FinishReply(r.Success, r.Url, r.Error, r.Size);
}
